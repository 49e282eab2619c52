#include "core/ui/KZRFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace qm {

TKZRMainFont* MainFont = nullptr;

namespace {

// Some platforms' dialogs were designed at 8 points, which reads too small next to the
// desktop's 9-point text; a font of that size grows by one point.
constexpr int SmallPointSize = 8;

// Ten digits of the design font at 96 dots an inch, 6 pixels each.
constexpr double DesignDigitsWidth = 60.0;

void ApplyFamily(QWidget* widget, const QString& family) {
    QFont font = widget->font();
    if (font.family() == family && font.pointSize() != SmallPointSize) return;
    font.setFamily(family);
    if (font.pointSize() == SmallPointSize) font.setPointSize(SmallPointSize + 1);
    widget->setFont(font);
}

// The owner and each widget under it that set a font of its own (the others inherit the
// owner's), without entering child windows: they carry their own component.
void ApplyToTree(QWidget* widget, const QString& family, bool isOwner) {
    if (isOwner || widget->testAttribute(Qt::WA_SetFont)) ApplyFamily(widget, family);
    const QObjectList children = widget->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (child && !child->isWindow()) ApplyToTree(child, family, false);
    }
}

} // namespace

TKZRMainFont::TKZRMainFont() : FFontName(TKZRFontConfigure::GetDefaultFontName()) {}

TKZRMainFont::~TKZRMainFont() = default;

void TKZRMainFont::SetFontName(const QString& name) {
    if (name == FFontName) return;
    FFontName = name.isEmpty() ? TKZRFontConfigure::GetDefaultFontName() : name;
    // A component may go away while another is applied (a window closing on a font change):
    // walk a copy and skip those gone.
    const std::vector<TKZRFont*> components = FComponents;
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (std::find(FComponents.begin(), FComponents.end(), *it) != FComponents.end()) (*it)->UpdateFonts();
}

void TKZRMainFont::Register(TKZRFont* component) {
    FComponents.push_back(component);
}

void TKZRMainFont::Unregister(TKZRFont* component) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), component), FComponents.end());
}

TKZRFont::TKZRFont(QWidget* owner) : QObject(owner), FOwner(owner) {
    if (!owner) throw EFontComponentError("AOwner cannot be nil on TKZRFont.Create!");
    for (QObject* child : owner->children())
        if (child != this && qobject_cast<TKZRFont*>(child))
            throw EFontComponentError("Only one TKZRFont component per Form/DataModule allowed!");
    setObjectName(QStringLiteral("KZRFont1"));
    if (MainFont) {
        MainFont->Register(this);
        UpdateFonts(); // the window is built: it takes the current name at once
    }
}

TKZRFont::~TKZRFont() {
    if (MainFont) MainFont->Unregister(this);
}

void TKZRFont::UpdateFonts() {
    if (AutoUpdate && MainFont && !MainFont->FontName().isEmpty())
        ApplyToTree(FOwner, MainFont->FontName(), true);
    if (OnChangeFont) OnChangeFont();
}

void TKZRFontConfigure::SetFontName(const QString& name) {
    if (MainFont) MainFont->SetFontName(name);
}

QString TKZRFontConfigure::GetFontName() const {
    return MainFont ? MainFont->FontName() : QString();
}

QString TKZRFontConfigure::GetDefaultFontName() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

double DesignWidthScale() {
    QFont font = QApplication::font();
    if (MainFont && !MainFont->FontName().isEmpty()) font.setFamily(MainFont->FontName());
    const double digits = QFontMetricsF(font).horizontalAdvance(QStringLiteral("0123456789"));
    return std::max(1.0, digits / DesignDigitsWidth);
}

} // namespace qm
