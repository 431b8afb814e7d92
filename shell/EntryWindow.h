#pragma once
// What a window takes from the menu that opens it: public members set by name,
// its AssignId, and public methods the menu calls. A window that a menu item
// hands values to derives from this as well as from ui::Form.
#include <stdexcept>
#include <string>
#include <string_view>

class EntryWindow {
public:
    virtual ~EntryWindow() = default;

    // Sets the public member of that name; false when the window has none.
    virtual bool SetMember(std::string_view name, long value) {
        (void)name, (void)value;
        return false;
    }
    // Runs the public method of that name with up to two whole-number
    // arguments; false when the window has none.
    virtual bool Call(std::string_view method, long a, long b) {
        (void)method, (void)a, (void)b;
        return false;
    }
    // Sets the document kind the window works on.
    virtual void AssignId(int docKind) {
        throw std::logic_error("the window takes no document kind " + std::to_string(docKind));
    }
};
