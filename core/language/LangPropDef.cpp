/*
 * Holds the built-in window texts as one constant array of rows. Each row names a form class, a
 * component ("nil" for the form's own caption), a property and the English text, with '&' marking
 * an accelerator and '&&' an ampersand. The rows stay sorted by form class and then by component.
 * Some component names, such as "StopButton" or "TntLabel2", recur under several forms, and each
 * form keeps its own row. Language loading walks this array from its end, translates each English
 * text and stores it as a window text, so the forms' appliers receive it on the next apply.
 */
#include "core/language/LangPropDef.h"

namespace qm {

namespace {

// Rows come with their windows; sorted by form class and component.
constexpr TLangPropDef Rows[] = {
    {"TAnalyzerOptionForm", "ResetButton", "Caption", "&Reset"},
    {"TColumnsSingleForm", "TopLabel", "Caption",
     "Check columns that you would like visible in this view. Use the Move Up and Move Down buttons to "
     "reorder "
     "the columns however you like."},
    {"TCompareFileListerForm", "StopButton", "Caption", "Stop"},
    {"TCompareForm", "TntLabel2", "Caption", " Path:"},
    {"TCompareSelectForm", "CheckBox5", "Caption", "Base folder or drive can be different"},
    {"TCustomLevelForm", "Button1", "Caption", "O&K"},
    {"TCustomLevelForm", "Button2", "Caption", "&Cancel"},
    {"TCustomLevelForm", "Label1", "Caption", "&Custom level of subfolders:"},
    {"TCustomLevelForm", "nil", "Caption", "Custom Level"},
    {"TDuplicatesSelectForm", "Button1", "Caption", "&Find..."},
    {"TDuplicatesSelectForm", "Button2", "Caption", "&Cancel"},
    {"TDuplicatesSelectForm", "Button3", "Caption", "&Help"},
    {"TDuplicatesSelectForm", "CheckBox1", "Caption", "Same &Name"},
    {"TDuplicatesSelectForm", "CheckBox2", "Caption", "Same &Size"},
    {"TDuplicatesSelectForm", "CheckBox3", "Caption", "Same &Date"},
    {"TDuplicatesSelectForm", "CheckBox4", "Caption", "&Same Content (Note: Can be time consumming)"},
    {"TDuplicatesSelectForm", "DescLabel", "Caption", "Select your criteria and press Find button."},
    {"TDuplicatesSelectForm", "GroupBox1", "Caption", "Criteria"},
    {"TDuplicatesSelectForm", "nil", "Caption", "Find Duplicates"},
    {"TDuplicatesSelectForm", "TitleLabel", "Caption", "Find Duplicates Files"},
    {"TExportDataForm", "DescLabel", "Caption",
     "Just select the type of file to be generated and the desired options."},
    {"TExportDataForm", "DescLabel2", "Caption",
     "The data will be exported in the same order they appear in the list view."},
    {"TExportDataForm", "DescLabel3", "Caption",
     "This tool let you save the current list view data in a file."},
    {"TFileListerForm", "ActionToolBar", "Caption", "Tool&bar"},
    {"TFileListerForm", "SortAscAction", "Caption", "Sort &Ascending"},
    {"TFileListerForm", "SortDescAction", "Caption", "Sort &Descending"},
    {"TFileListerForm", "StopButton", "Caption", "Stop"},
    {"TMainForm", "ActionNew", "Caption", "&New Manual Exploration..."},
    {"TMainForm", "DupToolButton", "Hint", "Find Duplicates"},
    {"TMainForm", "TntLabel2", "Caption", " Path:"},
    {"TManualScanForm", "AutoCheckBox", "Caption", "Auto-Explore on Startup"},
    {"TManualScanForm", "BrowseButton", "Caption", "&Browse"},
    {"TManualScanForm", "Button2", "Caption", "&Cancel"},
    {"TManualScanForm", "DirDialog", "Title", "Select Folder"},
    {"TManualScanForm", "OptionGroupBox", "Caption", "Option"},
    {"TManualScanForm", "PathGroupBox", "Caption", "Path"},
    {"TOptionsForm", "DragCheckBox", "Caption", "Enable &Drag && Drop"},
    {"TOptionsForm", "ExcludeTabSheet", "Caption", "E&xclude Folders"},
    {"TOptionsForm", "FontTabSheet", "Caption", "&Font"},
    {"TOptionsForm", "GeneralTabSheet", "Caption", "&General"},
    {"TOptionsForm", "IconTabSheet", "Caption", "&Icons"},
    {"TOptionsForm", "SizeTabSheet", "Caption", "&Size"},
    {"TPreviewForm", "Label1", "Caption", "&Zoom:"},
    {"TProgressForm", "CancelButton", "Caption", "&Cancel"},
    {"TSaveForm", "GroupBox1", "Caption", "Save Exploration"},
    {"TSaveForm", "nil", "Caption", "Save Exploration"},
    {"TSaveForm", "RadioButton1", "Caption", "All Explored Items"},
    {"TSaveForm", "RadioButton2", "Caption", "Currently Selected Item(s):"},
    {"TScanProgressForm", "CancelButton", "Caption", "&Cancel"},
    {"TScanProgressForm", "CloseCheckBox", "Caption", "&Auto-close when done"},
    {"TScanProgressForm", "Label1", "Caption", "Reading drive information. Please wait..."},
    {"TScanProgressForm", "nil", "Caption", "Exploring..."},
    {"TSkinPreviewForm", "SkinRadio1", "Caption", "Options 1"},
    {"TTipsForm", "Button1", "Caption", "&Next Tip"},
    {"TTipsForm", "Button2", "Caption", "&Close"},
    {"TTipsForm", "nil", "Caption", "Quarrymapper Tip of the Day"},
    {"TTipsForm", "ShowCheckBox", "Caption", "Show Tips at Startup"},
};

} // namespace

// Returns a view of the static array itself, so the span stays valid for the whole run and nothing
// is copied. Loading adds the rows last to first, and a new value replaces an earlier one with the
// same property name. So a row repeated for the same form class, component and property would
// leave the text of the earliest row in force. An English text with no translation is stored as it
// stands, after Translate applies its line-break rule.
std::span<const TLangPropDef> LangPropDefs() {
    return Rows;
}

} // namespace qm
