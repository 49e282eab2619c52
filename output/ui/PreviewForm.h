// The "Print Preview" window: shows a document built on its print-preview component, pages
// through it and zooms; its Print button closes it with OK so that the calling print dialog
// prints the pages already built. While that dialog prints, the component's progress reaches
// the dialog's progress window through this window.
#pragma once

#include <QDialog>

namespace qm {

class IProgressWindow;
class TKZRPrintPreview;

class TPreviewForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int ResultOk = 1;     // Print
    static constexpr int ResultCancel = 2; // Close, or the window's frame
    static constexpr int ResultRetry = 4;  // Setup

    explicit TPreviewForm(QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // Starts on "Page Width", shows the window modally and returns how it was closed.
    int Execute();

    TKZRPrintPreview* PrintPreview() const;
    // Enables the Print button (the caller knows whether a printer exists).
    void SetPrintEnabled(bool enabled);
    // Selects zoom entry index (0 "50%" ... 4 "500%", 5 "Page Width", 6 "Page Height",
    // 7 "Full Page") and applies it.
    void SelectZoom(int index);
    // The calling dialog's progress window while it prints, or none.
    void SetProgressWindow(IProgressWindow* window);

  public slots:
    void reject() override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void BuildToolBar();
    void Retranslate();
    void GoToPage(int button);
    void PreviewChanged();
    void PrintProgress(int pageNum, int progress, bool* abortIt);

    struct Impl;
    Impl* d;
};

} // namespace qm
