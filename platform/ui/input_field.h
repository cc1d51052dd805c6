// InputField: a one-line text box the player types into.
//
// Models: the text (UTF-8), a caret (a code point index) and a character
// limit (code points; 0 means none). Pressing the field selects it (through
// the event system), which starts the window's text input (the on-screen
// keyboard on phones); typed text and editing keys arrive through
// EventSystem::HandleEvent or the editing calls below. Every change of the
// text runs onValueChanged; deselecting (pressing elsewhere) or Submit (the
// Return key) ends the edit and runs onEndEdit with the text.
// The shown label is textComponent; placeholder is shown while the text is
// empty; a blinking caret (a thin Image created under the label) marks the
// insertion point while focused.
// Use: field.SetTextComponent(&label); field.SetCharacterLimit(16);
//      field.onEndEdit.Add([](const std::string& name) { ... });
// Does not: select ranges, copy and paste, or take more than one line (line
// breaks typed are dropped).
#pragma once

#include <string>

#include "platform/scene/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/events/event.h"

namespace platform {

class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public IDeselectHandler {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  /// Sets the text (cut to the limit), moves the caret to its end and runs
  /// onValueChanged when it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  bool isFocused() const { return focused_; }
  /// Code points before the caret.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int index);

  // --- editing (while focused; the event system calls these) ---------------
  /// Inserts at the caret as much of `utf8` as the limit allows.
  void InsertText(std::string_view utf8);
  void Backspace();
  void DeleteForward();
  void MoveCaret(int by);
  /// Ends the edit (onEndEdit) and gives up the selection.
  void Submit();
  /// Selects the field (as a press would).
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData&) override {}
  void OnSelect() override;
  void OnDeselect() override;

  /// Shows the text, placeholder and caret (the interface pass calls it).
  void UpdateLabel();

  /// Stored fields: Selectable's, "text", "characterLimit", "textComponent",
  /// "placeholder" (of the template), and "caretImage" (made on first use;
  /// stored so a clone keeps its own caret).
  void Reflect(FieldVisitor& v) override;

 protected:
  /// Cuts the stored text to the limit and shows it.
  void OnCreate() override;
  void OnDisable() override;

 private:
  void Changed(std::u32string next, int caret, bool notify);
  std::u32string Cut(std::u32string text) const;

  std::string text_;
  int characterLimit_ = 0;
  int caret_ = 0;
  bool focused_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  Ref<Image> caretImage_;
};

}  // namespace platform
