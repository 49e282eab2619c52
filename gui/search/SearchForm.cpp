/*
 * Builds the search criteria dialog in code: a header band with the path label, five tab pages,
 * and a Help, Search and Cancel row, each control with its object name. Radio buttons and the size
 * operator drive small handlers that enable, disable or hide the dependent controls. The
 * constructor runs each handler once, because the defaults were checked before the handlers were
 * connected. SetupMode sets the item, the mode and every mode-dependent text, and InitLanguage
 * refills the combo boxes and reruns SetupMode with the stored values. Search calls BuildFilter
 * and closes the dialog only when that succeeds.
 */
#include "gui/search/SearchForm.h"

#include "core/items/ItemFreeSubscription.h"
#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/KZRFont.h"
#include "core/ui/KZRWLangComponent.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/PlainLabel.h"
#include "engine/columns/Column.h"
#include "engine/search/SearchFilter.h"
#include "gui/search/ElidedLabel.h"
#include "gui/search/SearchChoices.h"
#include "gui/search/SearchInput.h"
#include "gui/search/WholeNumberEdit.h"
#include "platform/LocaleFormats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

// Client width handed to LayOutBandedDialog; because the path label asks for only eight
// characters, a long path does not widen the dialog beyond it.
constexpr int SearchClientWidth = 480;

using namespace search_choices;

// Sets the object name and returns the same pointer, so a control is created, named and stored in
// one expression.
template <class T> T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Appends the number to the stem: Numbered("RadioButton", 5) gives "RadioButton5".
QString Numbered(const char* stem, int number) {
    return QString::fromLatin1(stem) + QString::number(number);
}

// Translates the English text before making the label, then names it.
QLabel* MakeLabel(const char* text, const QString& name, QWidget* parent) {
    return Named(MakePlainLabel(Translate(QString::fromLatin1(text)), parent), name);
}

// The user's short date, always with four-digit years: a two-digit year could not reach the
// whole range the fields offer.
QString DateFieldFormat() {
    // The platform's short date format is used first; the Qt locale's short format only fills in
    // when that is empty.
    QString format = GetLocaleFormats().shortDateFormat;
    if (format.isEmpty()) format = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit pattern is widened: "dd.MM.yy" becomes "dd.MM.yyyy", while a format that already
    // holds "yyyy" is left alone.
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QDateEdit* MakeDateField(const QString& name, QWidget* parent) {
    // Starts at today and is kept within FirstSearchDate..LastSearchDate, so the picker cannot
    // offer a day outside that range.
    auto* field = Named(new QDateEdit(QDate::currentDate(), parent), name);
    field->setDateRange(FirstSearchDate(), LastSearchDate());
    field->setDisplayFormat(DateFieldFormat());
    field->setCalendarPopup(true);
    return field;
}

} // namespace

// Header is declared, and so initialised, before Label14 and PathLabel, which take it as their
// parent. SearchButton and CancelButton start without text; SetupMode gives them their mode's
// labels.
TSearchForm::TSearchForm(QWidget* parent)
    : QDialog(parent), Header(new HeaderBand(QString(), QString(), this)),
      Label14(MakeLabel("Search in:", QStringLiteral("Label14"), Header)),
      PathLabel(Named(new TElidedLabel(Header), QStringLiteral("PathLabel"))),
      PageControl1(Named(new QTabWidget(this), QStringLiteral("PageControl1"))),
      HelpButton(MakeDialogButton(Translate(QStringLiteral("&Help")), "HelpButton", this)),
      SearchButton(MakeDialogButton(QString(), "SearchButton", this)),
      CancelButton(MakeDialogButton(QString(), "CancelButton", this)) {
    setObjectName(QStringLiteral("SearchForm"));
    // Hides the title bar's question-mark button; help comes from HelpButton.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont bold = Label14->font();
    bold.setBold(true);
    Label14->setFont(bold);
    auto* where = new QHBoxLayout;
    where->setContentsMargins(0, 6, 0, 0);
    where->addWidget(Label14);
    where->addWidget(PathLabel, 1);
    // Adds the location row to the header band's layout, which must be a box layout for this cast
    // to hold.
    static_cast<QBoxLayout*>(Header->layout())->addLayout(where);

    // Tab order matters: showEvent returns to index 0, the Name page, and Refuse finds a field's
    // page by walking these indices.
    PageControl1->addTab(BuildNamePage(), Translate(QStringLiteral("Name")));
    PageControl1->addTab(BuildSizePage(), Translate(QStringLiteral("Size")));
    PageControl1->addTab(BuildDatePage(), Translate(QStringLiteral("Date Range")));
    PageControl1->addTab(BuildAttributesPage(), Translate(QStringLiteral("Attributes")));
    PageControl1->addTab(BuildOwnerPage(), Translate(QStringLiteral("Owner")));
    // The combo boxes are empty until this fill, so their indices can only be set afterwards:
    // "greater than" for the operator and KB for both units.
    FillComboBoxes();
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(UnitKB);
    ComboBox4->setCurrentIndex(UnitKB);

    // As the default button, Search is also triggered by Enter in the fields.
    SearchButton->setDefault(true);
    connect(SearchButton, &QPushButton::clicked, this, &TSearchForm::SearchButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSearchForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, &TSearchForm::HelpButtonClick);
    // The pages end a little above the buttons, so the tab frame and the buttons stay apart.
    auto* pages = new QWidget(this);
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 6);
    pagesLayout->addWidget(PageControl1);
    LayOutBandedDialog(this, Header, {pages}, MakeButtonRow(HelpButton, {SearchButton, CancelButton}),
                       SearchClientWidth);

    // setChecked ran on the default radio buttons before their toggled signals were connected.
    // Each handler therefore runs once here to disable the size, date-range and attribute controls
    // and to hide the "between" ones.
    RadioButton4Click();
    RadioButton1Click();
    RadioButton9Click();
    // Gives the window, header and buttons the file-search texts until a caller picks another
    // mode.
    SetupMode(nullptr, ModeFiles, QString());

    KZRFont1 = new TKZRFont(this);
    // InitLanguage is hooked up only after every control and the mode exist, since it refills the
    // combos and rereads FItem, FMode and the path label.
    KZRWLang1 = new TKZRWLang(this);
    KZRWLang1->OnInitLanguage = [this] { InitLanguage(); };
}

TSearchForm::~TSearchForm() = default;

SharedSearchForm TSearchForm::CreateShared(QWidget* owner) {
    auto* form = new TSearchForm(owner);
    // The deleter goes through a QPointer. If the owner was destroyed first and took its child
    // dialog with it, the pointer is null and the delete does nothing.
    return SharedSearchForm(form, [guard = QPointer<TSearchForm>(form)](TSearchForm*) { delete guard.data(); });
}

QWidget* TSearchForm::BuildNamePage() {
    auto* page = Named(new QWidget, QStringLiteral("TabSheet1"));
    Label1 = MakeLabel("Name masks:", QStringLiteral("Label1"), page);
    // Starts with the mask "*"; AddName adds a name criterion even for it.
    Edit1 = Named(new QLineEdit(QStringLiteral("*"), page), QStringLiteral("Edit1"));
    Label2 = MakeLabel("(separate multiple masks with semi-colon ; )", QStringLiteral("Label2"), page);
    CheckBox10 = Named(new QCheckBox(Translate(QStringLiteral("Exclude matching files (NOT)")), page),
                       QStringLiteral("CheckBox10"));
    CheckBox9 =
        Named(new QCheckBox(Translate(QStringLiteral("Compare the complete path (not just the name)")), page),
              QStringLiteral("CheckBox9"));
    CheckBox11 =
        Named(new QCheckBox(Translate(QStringLiteral("Use Regular Expression instead of masks")), page),
              QStringLiteral("CheckBox11"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(Label2);
    layout->addSpacing(8);
    layout->addWidget(CheckBox10);
    layout->addWidget(CheckBox9);
    layout->addWidget(CheckBox11);
    layout->addStretch();
    return page;
}

QWidget* TSearchForm::BuildSizePage() {
    auto* page = Named(new QWidget, QStringLiteral("TabSheet2"));
    RadioButton3 =
        Named(new QRadioButton(Translate(QStringLiteral("Any size")), page), QStringLiteral("RadioButton3"));
    RadioButton4 =
        Named(new QRadioButton(Translate(QStringLiteral("Size:")), page), QStringLiteral("RadioButton4"));
    RadioButton3->setChecked(true);
    ComboBox2 = Named(new QComboBox(page), QStringLiteral("ComboBox2"));
    SpinEdit1 = Named(new TWholeNumberEdit(page), QStringLiteral("SpinEdit1"));
    ComboBox3 = Named(new QComboBox(page), QStringLiteral("ComboBox3"));
    Label5 = MakeLabel("and", QStringLiteral("Label5"), page);
    SpinEdit2 = Named(new TWholeNumberEdit(page), QStringLiteral("SpinEdit2"));
    ComboBox4 = Named(new QComboBox(page), QStringLiteral("ComboBox4"));
    for (QWidget* hideable : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(SpinEdit2),
                              static_cast<QWidget*>(ComboBox4)}) {
        QSizePolicy policy = hideable->sizePolicy();
        policy.setRetainSizeWhenHidden(true); // the page keeps its shape when "between" goes
        hideable->setSizePolicy(policy);
    }
    auto* values = new QHBoxLayout;
    values->addWidget(SpinEdit1, 1);
    values->addWidget(ComboBox3);
    values->addSpacing(8);
    values->addWidget(Label5);
    values->addSpacing(8);
    values->addWidget(SpinEdit2, 1);
    values->addWidget(ComboBox4);
    auto* layout = new QGridLayout(page);
    layout->addWidget(RadioButton3, 0, 0, 1, 2);
    layout->addWidget(RadioButton4, 1, 0);
    layout->addWidget(ComboBox2, 1, 1, Qt::AlignLeft);
    layout->addLayout(values, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
    // Both radio buttons and all three combo boxes lead to the same handler. A switch between the
    // radios fires it twice, and each run recomputes the same state.
    for (QRadioButton* button : {RadioButton3, RadioButton4})
        connect(button, &QRadioButton::toggled, this, &TSearchForm::RadioButton4Click);
    for (QComboBox* box : {ComboBox2, ComboBox3, ComboBox4})
        connect(box, &QComboBox::currentIndexChanged, this, &TSearchForm::RadioButton4Click);
    return page;
}

QWidget* TSearchForm::BuildDatePage() {
    auto* page = Named(new QWidget, QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(page);
    // FDates[0..2] hold the modified, created and accessed groups, each with the column its filter
    // compares.
    BuildDateGroup(FDates[0], 0, "Modified Date", kColModified, page);
    BuildDateGroup(FDates[1], 1, "Created Date", kColCreated, page);
    BuildDateGroup(FDates[2], 2, "Accessed Date", kColAccessed, page);
    for (const DateRange& range : FDates)
        layout->addWidget(range.Group);
    layout->addStretch();
    return page;
}

// The groups' controls are numbered as the language files name them: the modified group has
// RadioButton1/2, Label3/4 and DateTimePicker1/2; the created and accessed groups continue
// from RadioButton5 and Label6.
void TSearchForm::BuildDateGroup(DateRange& range, int index, const char* title, int32_t column,
                                 QWidget* page) {
    // Index 1, the created group, gets GroupBox2, RadioButton5/6, Label6/7 and DateTimePicker3/4.
    // The accessed group, index 2, gets GroupBox3, RadioButton7/8, Label8/9 and DateTimePicker5/6.
    constexpr int FirstRadio[] = {1, 5, 7};
    constexpr int FirstLabel[] = {3, 6, 8};
    const int firstRadio = FirstRadio[index];
    const int firstLabel = FirstLabel[index];
    range.Column = column;
    range.Group =
        Named(new QGroupBox(Translate(QString::fromLatin1(title)), page), Numbered("GroupBox", index + 1));
    range.AnyDate = Named(new QRadioButton(Translate(QStringLiteral("Any date")), range.Group),
                          Numbered("RadioButton", firstRadio));
    range.Range = Named(new QRadioButton(Translate(QStringLiteral("Range:")), range.Group),
                        Numbered("RadioButton", firstRadio + 1));
    // Any date is the default, so no date criterion is added until the user picks Range.
    range.AnyDate->setChecked(true);
    range.FromLabel = MakeLabel("From:", Numbered("Label", firstLabel), range.Group);
    range.From = MakeDateField(Numbered("DateTimePicker", 2 * index + 1), range.Group);
    range.ToLabel = MakeLabel("To:", Numbered("Label", firstLabel + 1), range.Group);
    range.To = MakeDateField(Numbered("DateTimePicker", 2 * index + 2), range.Group);
    auto* layout = new QGridLayout(range.Group);
    layout->addWidget(range.AnyDate, 0, 0);
    layout->addWidget(range.Range, 1, 0);
    layout->addWidget(range.FromLabel, 1, 1);
    layout->addWidget(range.From, 1, 2);
    layout->addWidget(range.ToLabel, 1, 3);
    layout->addWidget(range.To, 1, 4);
    // The empty column 5 takes the spare width, keeping the fields at their natural size.
    layout->setColumnStretch(5, 1);
    for (QRadioButton* button : {range.AnyDate, range.Range})
        connect(button, &QRadioButton::toggled, this, &TSearchForm::RadioButton1Click);
}

QWidget* TSearchForm::BuildAttributesPage() {
    auto* page = Named(new QWidget, QStringLiteral("TabSheet4"));
    auto* layout = new QGridLayout(page);
    // FAttrChoices[i] pairs with AttributeChoices[i], whose operator AddAttributes reads. The
    // radios become RadioButton9..12, after the date groups' last number, 8.
    for (int i = 0; i < 4; ++i) {
        FAttrChoices[i] =
            Named(new QRadioButton(Translate(QString::fromLatin1(AttributeChoices[i].Text)), page),
                  Numbered("RadioButton", 9 + i));
        layout->addWidget(FAttrChoices[i], i, 0, 1, 3);
    }
    FAttrChoices[0]->setChecked(true);
    auto* boxes = new QGridLayout;
    boxes->setContentsMargins(20, 4, 0, 4);
    // The boxes form two columns of four: i % 4 is the row and i / 4 the column, so i = 5,
    // Offline, goes to row 1, column 1. FAttrBoxes[i] pairs with AttributeBoxes[i]'s bit.
    for (int i = 0; i < 8; ++i) {
        FAttrBoxes[i] = Named(new QCheckBox(Translate(QString::fromLatin1(AttributeBoxes[i].Text)), page),
                              Numbered("CheckBox", i + 1));
        boxes->addWidget(FAttrBoxes[i], i % 4, i / 4);
    }
    layout->addLayout(boxes, 4, 0, 1, 3);
    Button4 = MakeDialogButton(Translate(QStringLiteral("Check All")), "Button4", page);
    Button5 = MakeDialogButton(Translate(QStringLiteral("Uncheck All")), "Button5", page);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 0, 0, 0);
    buttons->addWidget(Button4);
    buttons->addWidget(Button5);
    buttons->addStretch();
    layout->addLayout(buttons, 5, 0, 1, 3);
    // The empty row 6 absorbs extra height, keeping the controls at the top.
    layout->setRowStretch(6, 1);
    for (QRadioButton* choice : FAttrChoices)
        connect(choice, &QRadioButton::toggled, this, &TSearchForm::RadioButton9Click);
    connect(Button4, &QPushButton::clicked, this, [this] { CheckAllAttributes(true); });
    connect(Button5, &QPushButton::clicked, this, [this] { CheckAllAttributes(false); });
    return page;
}

QWidget* TSearchForm::BuildOwnerPage() {
    auto* page = Named(new QWidget, QStringLiteral("TabSheet5"));
    Label10 = MakeLabel("Owner name masks:", QStringLiteral("Label10"), page);
    Edit2 = Named(new QLineEdit(QStringLiteral("*"), page), QStringLiteral("Edit2"));
    Label11 = MakeLabel("(separate multiple masks with semi-colon ; )", QStringLiteral("Label11"), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label10);
    layout->addWidget(Edit2);
    layout->addWidget(Label11);
    layout->addStretch();
    return page;
}

// Refilled with the texts of the current language; each box keeps its position.
void TSearchForm::FillComboBoxes() {
    // Signals are blocked so that clearing, which drops the index to -1, does not reach
    // RadioButton4Click; the remembered position is restored afterwards. On the first fill the box
    // is empty and the position is -1, so the box stays without a selection until the constructor
    // sets it.
    auto refill = [](QComboBox* box, const auto& choices, auto text) {
        const int position = box->currentIndex();
        const QSignalBlocker quiet(box);
        box->clear();
        for (const auto& choice : choices)
            box->addItem(Translate(QString::fromLatin1(text(choice))));
        box->setCurrentIndex(position);
    };
    refill(ComboBox2, SizeOperators, [](const SizeOperator& choice) { return choice.Text; });
    refill(ComboBox3, Units, [](const char* unit) { return unit; });
    refill(ComboBox4, Units, [](const char* unit) { return unit; });
}

void TSearchForm::InitLanguage() {
    // The path label's own text goes back into SetupMode, so only the texts change while the item
    // and the mode stay.
    FillComboBoxes();
    SetupMode(FItem, FMode, PathText());
}

void TSearchForm::SetupMode(TItem* item, int32_t mode, const QString& pathText) {
    FItem = item;
    FMode = mode;
    // A lister may keep the dialog longer than the item lives.
    FItemGone = item ? std::make_unique<ItemFreeSubscription>([this](const TFreedItems& freed) {
        if (freed.Covers(FItem)) FItem = nullptr;
    })
                     : nullptr;
    PathLabel->setText(pathText);
    // The tooltip shows the whole path on one line. The path is HTML-escaped so that characters
    // such as < appear as written, and an empty path gets no tooltip.
    PathLabel->setToolTip(pathText.isEmpty() ? QString()
                                             : QStringLiteral("<p style='white-space:pre'>") +
                                                   pathText.toHtmlEscaped() + QStringLiteral("</p>"));

    // The file-search texts are the defaults; a mode other than the three below keeps them.
    QString caption = Translate(QStringLiteral("Search for files"));
    QString title = caption;
    QString description =
        Translate(QStringLiteral("Select your search criteria below and press Search button."));
    if (mode == ModeAnalyze) {
        caption = Translate(QStringLiteral("Search & Analyzer"));
        // The stored text doubles the ampersand, as labels that show mnemonics need.
        title =
            Translate(QStringLiteral("Search && Analyzer")).replace(QLatin1String("&&"), QLatin1String("&"));
        description =
            Translate(QStringLiteral("Search results will be immediately analyzed with Analyzer tool"));
    } else if (mode == ModeFolders) {
        caption = title = Translate(QStringLiteral("Search for folders"));
    } else if (mode == ModeFilter) {
        caption = title = Translate(QStringLiteral("Filter"));
        description = Translate(QStringLiteral("This tool let you filter the current list."));
    }
    setWindowTitle(caption);
    Header->TitleLabel()->setText(title);
    Header->DescLabel()->setText(description);
    // Filter mode renames the location label and both buttons; Cancel stays connected to reject.
    const bool filter = mode == ModeFilter;
    Label14->setText(Translate(filter ? QStringLiteral("File List:") : QStringLiteral("Search in:")));
    SearchButton->setText(Translate(filter ? QStringLiteral("&Apply filter") : QStringLiteral("&Search...")));
    CancelButton->setText(Translate(filter ? QStringLiteral("&Turn Off Filter") : QStringLiteral("&Cancel")));
}

QString TSearchForm::PathText() const {
    return PathLabel->text();
}

void TSearchForm::showEvent(QShowEvent* event) {
    // Every show starts again on the Name page with the cursor in the name masks.
    QDialog::showEvent(event);
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
}

// The second value of "between" always has the unit of the first.
void TSearchForm::RadioButton4Click() {
    const bool sized = RadioButton4->isChecked();
    const bool between = ComboBox2->currentIndex() == SizeOperatorBetween;
    // The size controls are usable only when "Size:" is chosen. The second value, its unit and
    // "and" appear only for "between" (index 5), and they keep their space while hidden.
    for (QWidget* control : {static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(SpinEdit1),
                             static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(Label5),
                             static_cast<QWidget*>(SpinEdit2), static_cast<QWidget*>(ComboBox4)})
        control->setEnabled(sized);
    for (QWidget* control :
         {static_cast<QWidget*>(Label5), static_cast<QWidget*>(SpinEdit2), static_cast<QWidget*>(ComboBox4)})
        control->setVisible(between);
    // Changing either unit box reruns this handler. With "between" and KB in the first box,
    // picking MB in the second is therefore turned back to KB.
    if (between) ComboBox4->setCurrentIndex(ComboBox3->currentIndex());
}

void TSearchForm::RadioButton1Click() {
    // One handler serves all three groups: each group's From and To fields are enabled only when
    // its Range button is checked.
    for (const DateRange& range : FDates) {
        const bool ranged = range.Range->isChecked();
        for (QWidget* control : {static_cast<QWidget*>(range.FromLabel), static_cast<QWidget*>(range.From),
                                 static_cast<QWidget*>(range.ToLabel), static_cast<QWidget*>(range.To)})
            control->setEnabled(ranged);
    }
}

void TSearchForm::RadioButton9Click() {
    // With "Any attributes" the boxes and both buttons are disabled but keep their checks, which
    // AddAttributes then ignores.
    const bool any = FAttrChoices[0]->isChecked();
    for (QCheckBox* box : FAttrBoxes)
        box->setEnabled(!any);
    Button4->setEnabled(!any);
    Button5->setEnabled(!any);
}

void TSearchForm::CheckAllAttributes(bool checked) {
    for (QCheckBox* box : FAttrBoxes)
        box->setChecked(checked);
}

void TSearchForm::SearchButtonClick() {
    // On failure Refuse has already shown the message and focused the field, and the dialog stays
    // open.
    if (BuildFilter()) accept();
}

// The help pages are installed separately from the program: without them the user is told
// rather than left wondering why nothing opened.
void TSearchForm::HelpButtonClick() {
    // Passes Ask, the dialog's replaceable message route.
    ShowHelpOrSay(QStringLiteral("search.htm"), Ask);
}

int32_t TSearchForm::FilteredColumn(int index) const {
    // With two criteria, an index of 2 or -1 returns -1; the cast to size_t comes only after the
    // index is known to be in range.
    if (index < 0 || index >= FilteredColumnCount()) return -1;
    return FFilteredColumns[static_cast<std::size_t>(index)];
}

} // namespace qm
