/*
 * Keeps a line of UTF-8 text and a caret counted in code points, and mirrors both onto a label, a
 * placeholder and a caret image. Edits decode the text, change the code points and go through
 * Changed, which applies the limit, stores the result and notifies listeners. Focus comes and goes
 * through OnSelect and OnDeselect, driven by the event system's selection. UpdateLabel has to run
 * repeatedly while focused for the caret to blink.
 */
#include "platform/ui/input_field.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace platform {

std::u32string InputField::Cut(std::u32string text) const {
  std::erase_if(text, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  if (characterLimit_ > 0 && static_cast<int>(text.size()) > characterLimit_)
    text.resize(characterLimit_);
  return text;
}

void InputField::Changed(std::u32string next, int caret, bool notify) {
  next = Cut(std::move(next));
  std::string encoded = utf8::Encode(next);
  // The caret is set before the comparison, so it moves even when the text turns out the same. In
  // that case the label is not refreshed and no event runs.
  caret_ = std::clamp(caret, 0, static_cast<int>(next.size()));
  if (encoded == text_) return;
  text_ = std::move(encoded);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  Field(v, "text", text_);
  Field(v, "characterLimit", characterLimit_);
  Field(v, "textComponent", textComponent_);
  Field(v, "placeholder", placeholder_);
  Field(v, "caretImage", caretImage_);
}

void InputField::OnCreate() {
  Selectable::OnCreate();
  // Writes text_ directly instead of going through Changed, so creation raises no onValueChanged.
  text_ = utf8::Encode(Cut(utf8::Decode(text_)));
  UpdateLabel();
}

void InputField::SetText(const std::string& text) {
  const std::u32string cps = utf8::Decode(text);
  Changed(cps, static_cast<int>(cps.size()), true);
}
void InputField::SetTextWithoutNotify(const std::string& text) {
  const std::u32string cps = utf8::Decode(text);
  Changed(cps, static_cast<int>(cps.size()), false);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // A lower limit can shorten the text: with 8 characters, the caret at 8 and a new limit of 5,
  // both end at 5 and onValueChanged runs.
  Changed(utf8::Decode(text_), caret_, true);
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = Ref<Text>(text);
  UpdateLabel();
}
void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = Ref<Graphic>(placeholder);
  UpdateLabel();
}

void InputField::SetCaretPosition(int index) {
  caret_ = std::clamp(index, 0, static_cast<int>(utf8::Decode(text_).size()));
}

void InputField::InsertText(std::string_view input) {
  if (!focused_ || !IsInteractable()) return;
  std::u32string cps = utf8::Decode(text_);
  std::u32string add = utf8::Decode(input);
  std::erase_if(add, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  // Trims the new input, not the result: with a limit of 10 and 8 characters present, 5 typed ones
  // add 2. Leaving it to Cut would drop existing characters after the caret instead.
  if (characterLimit_ > 0)
    add.resize(std::min<std::size_t>(add.size(), std::max(0, characterLimit_ - static_cast<int>(cps.size()))));
  if (add.empty()) return;
  const int at = std::clamp(caret_, 0, static_cast<int>(cps.size()));
  cps.insert(at, add);
  Changed(std::move(cps), at + static_cast<int>(add.size()), true);
}

void InputField::Backspace() {
  if (!focused_ || caret_ <= 0) return;
  std::u32string cps = utf8::Decode(text_);
  const int at = std::min(caret_, static_cast<int>(cps.size()));
  cps.erase(at - 1, 1);
  Changed(std::move(cps), at - 1, true);
}

void InputField::DeleteForward() {
  if (!focused_) return;
  std::u32string cps = utf8::Decode(text_);
  if (caret_ >= static_cast<int>(cps.size())) return;
  cps.erase(caret_, 1);
  Changed(std::move(cps), caret_, true);
}

void InputField::MoveCaret(int by) { SetCaretPosition(caret_ + by); }

void InputField::Submit() {
  if (!focused_) return;
  DeactivateInputField();
}

void InputField::ActivateInputField() { EventSystem::SetSelected(&sceneObject()); }

void InputField::DeactivateInputField() {
  // When this field holds the selection, it is given up through the event system. A field that is
  // focused without being selected ends its edit directly.
  if (EventSystem::currentSelected().Get() == &sceneObject()) EventSystem::SetSelected(nullptr);
  else if (focused_) OnDeselect();
}

void InputField::OnSelect() {
  // Selecting a field that is already focused changes nothing, so the caret is not thrown back to
  // the end in the middle of an edit.
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  caret_ = static_cast<int>(utf8::Decode(text_).size());
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
  UpdateLabel();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  // Cleared before onEndEdit runs, so a listener that deactivates the field again meets the guard
  // above and the event does not repeat.
  focused_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::UpdateLabel() {
  Text* label = textComponent_.Get();
  if (label) label->SetText(text_);
  // The placeholder also hides on focus, even while the text is still empty.
  if (Graphic* placeholder = placeholder_.Get())
    placeholder->SetEnabled(text_.empty() && !focused_);
  if (!label) return;

  Image* caret = caretImage_.Get();
  if (!caret) {
    SceneObject& o = label->sceneObject().scene().CreateObject("Caret", &label->transform());
    RectTransform& rt = EnsureRectTransform(o);
    caret = &o.AddComponent<Image>();
    // The caret lies over the label, so it must not catch presses meant for the field.
    caret->SetRaycastTarget(false);
    caretImage_ = Ref<Image>(caret);
    // The pivot at the bottom middle centres the caret on the pen and lets it grow upwards from
    // the position set below.
    rt.SetPivot({0.5f, 0.0f});
  }
  // Blinks twice a second while focused, at the pen position before the caret.
  const bool on = focused_ && std::fmod(Time::unscaledTime(), 1.0) < 0.5;
  caret->SetEnabled(on);
  if (!on) return;
  // Measured after the label received the current text, so caret_ and the layout refer to the same
  // characters.
  const TextLayout layout = label->Layout();
  const Vec2 pen = layout.CaretPosition(caret_);
  RectTransform& rt = caret->rectTransform();
  const Vec2 pivot = label->rectTransform().pivot();
  // With both anchors on the label's pivot, the anchored position counts from that point, which is
  // how the pen position is used.
  rt.SetAnchors(pivot, pivot);
  // The width follows the text size but stays at least 2: size 50 gives 3, size 20 would give 1.2
  // and is raised to 2.
  rt.SetSizeDelta({std::max(2.0f, layout.size * 0.06f), layout.ascent - layout.descent});
  rt.SetAnchoredPosition({pen.x, pen.y + layout.descent});
  Color c = label->color();
  caret->SetColor(c);
}

}  // namespace platform
