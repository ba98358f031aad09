#pragma once
// OpenGL ES 3.0 / OpenGL 3.3 core entry points, loaded at run time into a table of our own, so one
// renderer runs on phones and desktops without a loader library. One context at a time per process:
// the window that made it loads the table and unloads it when the context goes. Engine files only:
// above the engine GL's headers stop the compile.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

#include "engine/render/gl_flavor.h"

namespace engine::gl {

// The subset the renderer uses; every name exists in both GL ES 3.0 and GL 3.3 core.
#define VL_GL_FUNCTIONS(X)                                                                \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                               \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                  \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                        \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                         \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)                      \
  X(PFNGLBINDSAMPLERPROC, BindSampler, glBindSampler)                                     \
  X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                     \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                         \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)                   \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)                         \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                        \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                               \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)    \
  X(PFNGLCLEARPROC, Clear, glClear)                                                       \
  X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                        \
  X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                                           \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                               \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                               \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                  \
  X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                              \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                               \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                               \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)             \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers, glDeleteSamplers)                            \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                  \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                            \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                \
  X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                           \
  X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                           \
  X(PFNGLDISABLEPROC, Disable, glDisable)                                                 \
  X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                        \
  X(PFNGLDRAWBUFFERSPROC, DrawBuffers, glDrawBuffers)                                     \
  X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                  \
  X(PFNGLENABLEPROC, Enable, glEnable)                                                    \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
  X(PFNGLFINISHPROC, Finish, glFinish)                                                    \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D)          \
  X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                           \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                        \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                            \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                         \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)                      \
  X(PFNGLGENSAMPLERSPROC, GenSamplers, glGenSamplers)                                     \
  X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                     \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                         \
  X(PFNGLGETERRORPROC, GetError, glGetError)                                              \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                                     \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                   \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                  \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                      \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                     \
  X(PFNGLGETSTRINGPROC, GetString, glGetString)                                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                     \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                     \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)                               \
  X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                                        \
  X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                        \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage)             \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri, glSamplerParameteri)                   \
  X(PFNGLSCISSORPROC, Scissor, glScissor)                                                 \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                  \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                        \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                               \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)                               \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                           \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                           \
  X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                           \
  X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                           \
  X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                           \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, glUniformMatrix3fv)                      \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                      \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                        \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)             \
  X(PFNGLVIEWPORTPROC, Viewport, glViewport)

struct Api {
#define VL_GL_MEMBER(type, name, symbol) type name = nullptr;
  VL_GL_FUNCTIONS(VL_GL_MEMBER)
#undef VL_GL_MEMBER
};

/// The table of the current context. Only valid while `Loaded()`.
extern Api api;

using ProcLoader = void* (*)(const char* name);

/// Fills the table for a context that was just made current. Returns false with `error` naming every
/// missing function; the table then stays unloaded.
bool Load(ProcLoader loader, Flavor flavor, std::string& error);
/// The context is gone: GL objects made in it are gone with it and must not be deleted.
void Unload();
bool Loaded();
Flavor CurrentFlavor();
/// Grows with every Load: GL objects remember it so they are never freed into another context.
std::uint64_t Generation();

/// The first lines of every shader for the current flavour ("#version 300 es" with precisions, or
/// "#version 330 core").
const char* ShaderPrefix();

/// Drains glGetError; returns the first error's name ("GL_INVALID_OPERATION") or empty.
std::string TakeError();

}  // namespace engine::gl
