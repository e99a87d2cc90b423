#pragma once
// InputField: an editable single-line text. Pressing it selects it (through
// the EventSystem) and it takes the frame's typed text (Input::inputString)
// while selected; Backspace deletes the last character, Return or a press
// elsewhere ends the edit (onEndEdit). SetText and typing respect
// characterLimit (in characters, UTF-8 aware; 0 = no limit) and contentType,
// and raise onValueChanged when the text changes. textComponent shows the
// text (masked for Password), placeholder shows while the text is empty.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

class InputField : public Selectable {
public:
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void Update() override;
    void LateUpdate() override { UpdateLabel(); }
    void Awake() override { UpdateLabel(); }

private:
    std::string Filter(std::string text) const;
    void Apply(std::string text, bool notify);
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
