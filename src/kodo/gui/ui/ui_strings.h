#pragma once
// The texts of the screens, one table for every language change: the resource "Datas/UIStrings", a
// flat JSON object from key to text ({"shop.title": "商店"}), keys grouped by a screen prefix.
// Read on first use and again whenever the asset folder changes.
#include <string>
#include <string_view>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace KodoExtension::GUI {

class UIStrings {
 public:
  static constexpr const char* kPath = "Datas/UIStrings";

  /// The text of `key`; a missing key logs one line naming the key and `where` (the template or
  /// code asking) and gives the key itself, so the screen still shows something to report.
  static const std::string& Get(const std::string& key, std::string_view where);
  /// Whether the table has `key` (logs nothing).
  static bool Has(const std::string& key);
  /// Forgets the table; the next lookup reads the file again.
  static void Reload();
};

/// Beside a Text in a template: when `key` is set, the text shows the table's text of that key from
/// creation on (the template's own text stays as it is when `key` is empty).
class UIStringText : public engine::Component {
 public:
  std::string key;

  void OnCreate() override;
  /// Shows the table's text of `newKey`.
  void SetKey(std::string newKey);

  static void Reflect(engine::TypeBuilder<UIStringText>& t) { t.Field("key", &UIStringText::key); }

 private:
  void Apply();
};

}  // namespace KodoExtension::GUI
