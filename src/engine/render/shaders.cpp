/*
 * Holds GLSL bodies for four vertex and fragment pairs, none with a version line, so a prefix must
 * go in front before compiling. The mesh pair does its lighting, shadowing and fog per fragment in
 * world space, and reads shadows from a depth map of the kind the position-only pair produces. The
 * names of each pair's out and in variables must match, as must the attribute locations and the
 * vertex layout.
 */
#include "engine/render/shaders.h"

namespace engine::shaders {

// The world position is computed once and feeds fog, shadow lookup and clip position alike.
// uUvTransform scales by xy, then offsets by zw: u 0.5 with scale 2 and offset 0.25 gives 1.25.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform mat4 uShadowMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  vShadowPos = uShadowMatrix * world;
  gl_Position = uViewProj * world;
}
)";

// Shadowed() averages four depth comparisons half a step apart, so three lit taps give 0.75;
// outside the map it returns fully lit. uShadow.x blends that in: strength 0.6 over 0.5 gives 0.7.
// Emission is added before fog, so distance hides it too. With fog from 10 to 50, a distance of 30
// keeps half the surface colour; the max() avoids dividing by zero when both ends are equal.
const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uTransparent;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform vec2 uShadow;
out vec4 fragColor;

float Shadowed() {
  vec3 p = vShadowPos.xyz / vShadowPos.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float t = uShadow.y;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * t, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * t, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * t, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * t, p.z));
  return lit * 0.25;
}

void main() {
  // Textures are stored top row first; mesh uvs count v up from the bottom.
  vec4 base = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * uColor * vColor;
  vec3 rgb = base.rgb;
  if (uUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, uLightDir), 0.0);
    float shade = 1.0;
    if (uShadow.x > 0.0 && ndl > 0.0) shade = mix(1.0, Shadowed(), uShadow.x);
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    rgb = base.rgb * (ambient + uLightColor * (ndl * shade));
  }
  rgb += uEmission;
  if (uFog.x > 0.5) {
    float d = distance(vWorldPos, uCameraPos);
    float f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
    rgb = mix(uFogColor, rgb, f);
  }
  fragColor = vec4(rgb, mix(1.0, base.a, uTransparent));
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPosition, 1.0); }
)";

// The colour is a constant; depth comes from the rasterised position.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer: ids 0 to 2 give (-1,-1), (3,-1) and (-1,3), which cover the whole
// screen. Depth is mid-range, not the far plane, so a depth-tested draw after the meshes could
// cover distant ones.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects a far-plane point and subtracts the eye to get the view direction. Looking along +z
// gives u 0.5, and straight up gives v 0, the top row.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uUseTexture;
uniform vec4 uTint;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  vec3 c;
  if (uUseTexture > 0.5) {
    float u = atan(dir.x, dir.z) * 0.15915494 + 0.5;
    float v = acos(clamp(dir.y, -1.0, 1.0)) * 0.31830989;
    c = texture(uTexture, vec2(u, v)).rgb * uTint.rgb;
  } else {
    // Eases out of the horizon colour and settles into the top or bottom one.
    float t = 1.0 - (1.0 - abs(dir.y)) * (1.0 - abs(dir.y));
    c = mix(uHorizon, dir.y >= 0.0 ? uTop : uBottom, t);
  }
  fragColor = vec4(c, 1.0);
}
)";

const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// With uAlphaOnly set, the texture supplies only coverage and the vertex colour supplies the rgb.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaOnly > 0.5) t = vec4(1.0, 1.0, 1.0, t.a);
  fragColor = t * vColor;
}
)";

}  // namespace engine::shaders
