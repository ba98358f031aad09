#pragma once
// The inclusive range of global stage indexes one bot runs: it connects at Start and leaves once its
// stage reaches End (so it walks stages Start … End - 1).
#include "engine/assets/type_registry.h"

namespace NPBot {

struct AreaIndex {
  int Start = 0;
  int End = 0;

  AreaIndex() = default;
  AreaIndex(int start, int end) : Start(start), End(end) {}
  bool operator==(const AreaIndex&) const = default;

  static void Reflect(engine::TypeBuilder<AreaIndex>& t) {
    t.Field("Start", &AreaIndex::Start).Field("End", &AreaIndex::End);
  }
};

}  // namespace NPBot
