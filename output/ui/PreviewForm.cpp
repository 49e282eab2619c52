#include "output/ui/PreviewForm.h"

#include "output/preview/PrintPreview.h"

namespace qm {

struct TPreviewForm::Impl {
    TKZRPrintPreview* Preview = nullptr;
};

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent), d(new Impl) {
    d->Preview = new TKZRPrintPreview(this);
}
TPreviewForm::~TPreviewForm() {
    delete d;
}
int TPreviewForm::Execute() {
    return ResultCancel;
}
TKZRPrintPreview* TPreviewForm::PrintPreview() const {
    return d->Preview;
}
void TPreviewForm::SetPrintEnabled(bool) {}
void TPreviewForm::SelectZoom(int) {}
void TPreviewForm::SetProgressWindow(IProgressWindow*) {}

} // namespace qm
