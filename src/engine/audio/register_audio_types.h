#pragma once
// Registers the audio components and the mixer asset with the class registry so templates can hold
// them. Safe to call more than once.
namespace engine {

void RegisterAudioTypes();

}  // namespace engine
