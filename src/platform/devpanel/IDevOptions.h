// What the developer panel lists: containers of options, each drawing its own options through the
// small view the panel hands it every frame.
//
// The panel is immediate: each frame it asks every container to show itself, and a container
// reads its values from the game then and applies a change the moment the view reports one. So a
// container keeps no copy of the game's state and is never out of date.
#pragma once

#include <string>

namespace wf {

// The panel's widgets, as a container sees them. Labels are shown as given and name the option.
class IDevOptionsView {
public:
    virtual ~IDevOptionsView() = default;

    // Starts a category; true when its options are shown (the category is unfolded).
    virtual bool Category(const char* label) = 0;
    // A parameterless operation: true on the frame it is pressed.
    virtual bool Button(const char* label) = 0;
    // A switch showing value: true when the developer flipped it, with value the new state.
    virtual bool Toggle(const char* label, bool& value) = 0;
    // A whole number: true when the developer committed a new one (Enter or a step button).
    virtual bool IntField(const char* label, int& value) = 0;
    // A line of text: true when the developer committed it with Enter, with text what was typed.
    virtual bool TextField(const char* label, std::string& text) = 0;
};

class IDevOptions {
public:
    virtual ~IDevOptions() = default;

    // Shows every option by category and applies what the developer changed.
    virtual void Show(IDevOptionsView& view) = 0;
};

} // namespace wf
