/*
 * Text changes at one point: typing, Backspace and the setters each build a complete candidate,
 * which is filtered from its first character and stored only if the result differs. Focus is a
 * flag of its own beside the EventSystem's selection; the select and deselect callbacks carry
 * changes over to it, and Update reads input only while it is set. The label is refreshed after a
 * change and again in LateUpdate.
 */
#include "engine/ui/InputField.hpp"

#include <cctype>

#include "engine/ui/Input.hpp"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Splits UTF-8 text into characters (code point sequences).
std::vector<std::string> Characters(const std::string& text) {
    // Each piece holds at least one byte because j starts past i, and Filter relies on that when
    // it reads ch[0].
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        size_t j = i + 1;
        while (j < text.size() && IsContinuation(static_cast<unsigned char>(text[j]))) ++j;
        chars.push_back(text.substr(i, j - i));
        i = j;
    }
    return chars;
}

}  // namespace

// Rebuilds the text from the characters the content type admits: "1-2a" as IntegerNumber gives
// "12", since a minus counts only while the output is empty, and "1.2.3" as DecimalNumber gives
// "1.23".
std::string InputField::Filter(std::string text) const {
    std::string out;
    bool seenPoint = false;
    int count = 0;
    for (auto& ch : Characters(text)) {
        unsigned char c = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) continue;
        bool ascii = ch.size() == 1;
        switch (contentType) {
            case ContentType::IntegerNumber:
                if (!(ascii && (std::isdigit(c) || (c == '-' && out.empty())))) continue;
                break;
            case ContentType::DecimalNumber:
                if (ascii && c == '.' && !seenPoint) {
                    seenPoint = true;
                    break;
                }
                if (!(ascii && (std::isdigit(c) || (c == '-' && out.empty())))) continue;
                break;
            case ContentType::Alphanumeric:
                if (!(ascii && std::isalnum(c))) continue;
                break;
            case ContentType::Standard:
            case ContentType::Password:
                break;
        }
        // This break leaves the loop, unlike those in the switch, so the earliest characters win:
        // limit 3 cuts "abcd" to "abc".
        if (characterLimit > 0 && count >= characterLimit) break;
        out += ch;
        ++count;
    }
    return out;
}

void InputField::Apply(std::string text, bool notify) {
    std::string filtered = Filter(std::move(text));
    if (filtered == text_) return;
    text_ = std::move(filtered);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) {
    Apply(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Apply(std::move(text), false);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Set before selecting, so an OnSelect raised by the selection change returns at the guard
    // above.
    focused_ = true;
    if (auto* system = EventSystem::current(); system && !system->alreadySelecting() &&
                                               system->currentSelectedGameObject() != &gameObject())
        system->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (!readOnly) {
        // Typed text goes in before Backspace is handled, so with both in one frame the deletion
        // applies to the extended text.
        if (!Input::inputString().empty()) SetText(text_ + Input::inputString());
        if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
            auto chars = Characters(text_);
            chars.pop_back();
            std::string shorter;
            for (auto& c : chars) shorter += c;
            SetText(std::move(shorter));
        }
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        auto* system = EventSystem::current();
        if (system && system->currentSelectedGameObject() == &gameObject())
            system->SetSelectedGameObject(nullptr);  // deselecting ends the edit
        // Does nothing if the deselection already ended the edit; it covers a field without an
        // EventSystem or one that is not the selected object.
        DeactivateInputField();
    }
}

void InputField::UpdateLabel() {
    if (textComponent) {
        // The mask has one star per code point, not per byte: "é1" is three bytes and shows two
        // stars.
        if (contentType == ContentType::Password)
            textComponent->text = std::string(Characters(text_).size(), '*');
        else
            textComponent->text = text_;
    }
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

}  // namespace engine
