#pragma once
// Test base for the rider and vehicle models: the classes the model templates name registered, the
// authored assets, a fresh settings store, a seeded global generator, and the log captured.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/register_anim_types.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/keyboard.h"
#include "engine/particles/register_particle_types.h"
#include "engine/store/log_capture.h"
#include "engine/store/memory_settings_store.h"
#include "game/character/register_character_types.h"
#include "game/datas/register_data_types.h"
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"
#include "kodo/install.h"

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameDataTypes();
    KodoExtension::Install();
    engine::RegisterAnimTypes();
    engine::RegisterParticleTypes();
    RegisterCharacterTypes();
    engine::SettingsStore::SetCurrent(&store);
    engine::Random::InitState(7);
    engine::Log::SetStderr(false);
  }
  void TearDown() override {
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  SkinDataS* Skin(const std::string& id) { return rt.resources().Load<SkinDataS>("Datas/Skins/" + id); }
  VehicleDataS* Vehicle(const std::string& id) {
    return rt.resources().Load<VehicleDataS>("Datas/Boards/" + id);
  }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
  }

  engine::MemorySettingsStore store;
  engine::Runtime rt;
  testing_support::LogCapture log;
};
