#include "gui/tools/analyzer/AnalyzerCustomForm.h"

#include "engine/AnalyzerCustomGroups.h"

namespace qm {

struct TAnalyzerCustomForm::Impl {};

void TAnalyzerCustomForm::LoadReports(bool, TCustomReportList& list) {
    list.clear();
}
void TAnalyzerCustomForm::SaveReports(bool, const TCustomReportList&) {}
QString TAnalyzerCustomForm::DefaultReportSpec(bool) {
    return {};
}
TAnalyzerCustomForm::TAnalyzerCustomForm(QWidget* parent) : QDialog(parent), d(new Impl) {}
TAnalyzerCustomForm::~TAnalyzerCustomForm() {
    delete d;
}
void TAnalyzerCustomForm::SetIsType(bool) {}
void TAnalyzerCustomForm::ClearReports() {}
void TAnalyzerCustomForm::AddReportSpec(const QString&) {}
void TAnalyzerCustomForm::SelectReport(int) {}
int TAnalyzerCustomForm::Execute() {
    return 2;
}
int TAnalyzerCustomForm::ReportCount() const {
    return 0;
}
QString TAnalyzerCustomForm::GetReportSpec(int) const {
    return {};
}
int TAnalyzerCustomForm::CurrentIndex() const {
    return -1;
}

} // namespace qm
