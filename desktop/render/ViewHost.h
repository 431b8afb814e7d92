#pragma once
// What a form's view asks of the platform that draws it.
class QWidget;

namespace ui {
class Form;
}

namespace desktop {

class FormView;

class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The main window, which owns the top-level windows; null before it shows.
    virtual QWidget* MainWindow() const = 0;
    // Draws every change waiting.
    virtual void Flush() = 0;
    // Hands every date typed and not yet taken to its form.
    virtual void CommitTypedDates() = 0;
    // The view of a shown form, else null.
    virtual FormView* View(const ui::Form& form) const = 0;
};

}  // namespace desktop
