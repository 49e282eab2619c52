#include "gui/tools/analyzer/AnalyzerChartForm.h"

namespace qm {

struct TAnalyzerChartForm::Impl {};

TAnalyzerChartForm::TAnalyzerChartForm(QWidget* parent) : QWidget(parent), d(new Impl) {}
TAnalyzerChartForm::~TAnalyzerChartForm() {
    delete d;
}
void TAnalyzerChartForm::SetPageKind(int32_t) {}
void TAnalyzerChartForm::SetData(TAnalyzerDataGroup*, TItem*, TSearchForm*, bool, TItem*) {}
void TAnalyzerChartForm::DropData() {}
void TAnalyzerChartForm::ApplyOptions() {}
void TAnalyzerChartForm::Refresh() {}
void TAnalyzerChartForm::PrintChart() {}
void TAnalyzerChartForm::ExportChart() {}

} // namespace qm
