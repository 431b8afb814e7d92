#pragma once
// The preview window of a report: one page at a time, drawn as the printer and
// the PDF draw it, with the buttons the window options ask for.
#include <QWidget>

#include <functional>

#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QScrollArea;

namespace desktop {

class ReportPreview : public QWidget {
public:
    ReportPreview(report::Document doc, const report::WindowOptions& options);

    const report::Document& Document() const { return doc_; }
    // Shows another run of the same report in place, from its first page.
    void SetDocument(report::Document doc);
    int CurrentPage() const { return page_; }  // from 0
    int PageCount() const { return static_cast<int>(doc_.pages.size()); }
    void ShowPage(int page);
    // In percent of the paper's size; 0 fits the page to the window's width.
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }

    // Prints every page on the default printer; a failure is told in a box.
    void Print();
    // Asks for a file and writes the document as PDF, rich text or plain text.
    void Export();

    // The window the preview is shown in: itself, or its child window in the main window.
    QWidget* Frame() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QAction* addKey(const QKeySequence& key, std::function<void()> fn);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void render();
    void tell(const std::string& text);

    report::Document doc_;
    int page_ = 0;
    int zoom_ = 100;
    QScrollArea* scroll_ = nullptr;
    QLabel* sheet_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QAction *first_ = nullptr, *previous_ = nullptr, *next_ = nullptr, *last_ = nullptr;
};

// Shows a document in a preview window: the open preview of the same report
// control when there is one, else a new one, a child window of the area when
// there is one, else a window of its own. Previews carry the property
// "kvPreview", so the Window menu lists those in the area.
ReportPreview* ShowReportPreview(const report::Document& doc, const report::WindowOptions& options,
                                 QMdiArea* area);

// Makes it the report control's preview window; area gives the main window's
// area for child windows, or null when the main window is not shown.
void InstallReportPreview(std::function<QMdiArea*()> area);

}  // namespace desktop
