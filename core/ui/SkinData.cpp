#include "core/ui/SkinData.h"

#include "platform/RegularFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace qm {

namespace {

const QLatin1String ColorsSection("[colors]");
const QLatin1String StyleSection("[style]");

bool ParseRole(const QString& name, QPalette::ColorRole& role) {
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    bool ok = false;
    const int value = roles.keyToValue(name.toLatin1().constData(), &ok);
    if (!ok || value == QPalette::NColorRoles) return false;
    role = static_cast<QPalette::ColorRole>(value);
    return true;
}

// One "Role = #rrggbb" line of the colour section.
bool ParseColorLine(const QString& line, std::map<QPalette::ColorRole, QColor>& colors) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) return false;
    QPalette::ColorRole role;
    if (!ParseRole(line.left(equals).trimmed(), role)) return false;
    const QColor color(line.mid(equals + 1).trimmed());
    if (!color.isValid()) return false;
    colors[role] = color;
    return true;
}

// Files a style sheet names are read by Qt whenever a widget is drawn, from wherever the skin
// came: only a built-in resource or a regular file of image size may be named, so that a
// FIFO, a device or a folder never reaches a blocking read.
bool NamesOnlyImageFiles(const QString& styleSheet) {
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*(["']?)(.*?)\1\s*\))"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (auto match = url.globalMatch(styleSheet); match.hasNext();) {
        const QString path = match.next().captured(2);
        if (path.startsWith(QLatin1String(":/"))) continue;
        const QFileInfo file(path);
        if (!file.isFile() || file.size() > TSkinData::MaxImageSize) return false;
    }
    return true;
}

// A size a screen cannot hold makes windows of tens of thousands of pixels whose buffers take
// gigabytes: every number in a font size, padding, margin, border, width or height must lie
// in a screen's range; only a margin may be negative (it overlaps a neighbour), and by no more.
bool SizesFitOnScreen(const QString& styleSheet) {
    static const QRegularExpression declaration(QStringLiteral(R"((?:^|[{;])\s*([-a-z]+)\s*:\s*([^;{}]*))"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sized(
        QStringLiteral("font|font-size|padding|margin|border|width|height|spacing|radius|size|"
                       "left|right|top|bottom|outline"));
    static const QRegularExpression number(QStringLiteral(R"((-?)(\d+(?:\.\d*)?|\.\d+)([a-z%]*))"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString text = styleSheet;
    text.remove(
        QRegularExpression(QStringLiteral(R"(/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption));
    for (auto match = declaration.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QString property = found.captured(1).toLower();
        if (property == QLatin1String("font-weight") || !sized.match(property).hasMatch()) continue;
        const double limit =
            property.startsWith(QLatin1String("font")) ? TSkinData::MaxFontSize : TSkinData::MaxLength;
        const bool margin = property.contains(QLatin1String("margin"));
        QString value = found.captured(2);
        value.remove(QRegularExpression(QStringLiteral(R"(url\([^)]*\)|#[0-9a-f]+|rgba?\([^)]*\))"),
                                        QRegularExpression::CaseInsensitiveOption));
        for (auto numbers = number.globalMatch(value); numbers.hasNext();) {
            const QRegularExpressionMatch n = numbers.next();
            // The font shorthand also takes a weight (a number without a unit).
            if (property == QLatin1String("font") && n.captured(3).isEmpty()) continue;
            const bool negative = !n.captured(1).isEmpty();
            if ((negative && !margin) || n.captured(2).toDouble() > limit) return false;
        }
    }
    return true;
}

} // namespace

bool TSkinData::LoadFromFile(const QString& path) {
    if (path.startsWith(QLatin1String(":/"))) { // a built-in skin
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) return false;
        return LoadFromText(file.read(MaxFileSize));
    }
    // The path comes from the settings and is read at start-up: a FIFO, a folder or a device
    // named there must not hang the program.
    const std::optional<std::string> bytes =
        ReadSmallRegularFile(QFile::encodeName(path).toStdString(), static_cast<uint64_t>(MaxFileSize));
    return bytes && LoadFromText(QByteArray::fromStdString(*bytes));
}

bool TSkinData::LoadFromText(const QByteArray& bytes) {
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    std::map<QPalette::ColorRole, QColor> colors;
    QStringList style;
    enum { Head, Colors, Style } section = Head;
    for (const QString& raw : lines) {
        if (section == Style) {
            style << raw;
            continue;
        }
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.compare(ColorsSection, Qt::CaseInsensitive) == 0) {
            section = Colors;
        } else if (line.compare(StyleSection, Qt::CaseInsensitive) == 0) {
            section = Style;
        } else if (section != Colors || !ParseColorLine(line, colors)) {
            return false;
        }
    }
    const QString styleSheet = style.join(QLatin1Char('\n')).trimmed();
    if (styleSheet.isEmpty() && colors.empty()) return false;
    if (!NamesOnlyImageFiles(styleSheet) || !SizesFitOnScreen(styleSheet)) return false;
    FStyleSheet = styleSheet;
    FColors = std::move(colors);
    return true;
}

QColor TSkinData::Color(const QString& role) const {
    QPalette::ColorRole parsed;
    if (!ParseRole(role, parsed)) return {};
    const auto found = FColors.find(parsed);
    return found == FColors.end() ? QColor() : found->second;
}

void TSkinData::Apply(QApplication& application) const {
    application.setPalette(Palette(application.style()->standardPalette()));
    application.setStyleSheet(FStyleSheet);
}

void TSkinData::ApplyTo(QWidget& widget) const {
    widget.setPalette(Palette(widget.style()->standardPalette()));
    widget.setStyleSheet(FStyleSheet);
}

QPalette TSkinData::Palette(const QPalette& base) const {
    QPalette palette = base;
    for (const auto& [role, color] : FColors)
        palette.setColor(role, color);
    ShowDisabledText(palette);
    return palette;
}

// A skin names each colour once, for every state; disabled menu commands and button captions
// would then look like working ones. Their text is drawn halfway towards the background it
// stands on instead, whatever the skin's colours.
void TSkinData::ShowDisabledText(QPalette& palette) const {
    constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> textOnBackground[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    };
    for (const auto& [text, background] : textOnBackground) {
        if (!FColors.count(text) && !FColors.count(background)) continue; // the style's own stays
        const QColor front = palette.color(QPalette::Active, text);
        const QColor back = palette.color(QPalette::Active, background);
        palette.setColor(QPalette::Disabled, text,
                         QColor((front.red() + back.red()) / 2, (front.green() + back.green()) / 2,
                                (front.blue() + back.blue()) / 2));
    }
}

} // namespace qm
