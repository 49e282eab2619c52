// The main window's tool bar: fifteen buttons over the window's actions, with their own short
// captions and hints. A button runs its action; most show their action's enabled state, the
// ones that follow the selection are set by Apply. The owner decides which buttons and
// captions are shown (the View commands); the widths follow the captions' text.
#pragma once

#include "gui/main/ActionEnabling.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QHBoxLayout;
class QToolButton;

namespace qm {

class TMainActions;

enum class ToolButtonId : uint8_t {
    Up,
    Refresh,
    Load,
    Save,
    Search,
    Manual,
    Delete,
    Display,
    MapDrive,
    Disconnect,
    FileLister,
    FolderLister,
    Analyzer,
    Duplicates,
    Compare,
    Count
};

inline constexpr std::size_t ToolButtonCount = static_cast<std::size_t>(ToolButtonId::Count);

// A button's width: with captions the glyph and the caption side by side plus a margin, with
// a floor so short captions still make a comfortable target; the drop-down button makes room
// for its arrow instead of a glyph.
int ToolButtonWidth(bool dropDown, bool showCaptions, int glyphWidth, int textWidth);

class TMainToolBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int HeightWithCaptions = 44;
    static constexpr int HeightWithoutCaptions = 26;
    static constexpr int GlyphSize = 16;

    TMainToolBar(TMainActions& actions, QWidget* parent = nullptr);

    QToolButton* Button(ToolButtonId id) const { return FButtons[static_cast<std::size_t>(id)]; }

    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool show);
    // The Load and Save buttons: hidden at creation, since quarrymapperpro's file commands live
    // in its File menu; the viewer shows them.
    void SetFileButtonsShown(bool shown);
    // The Map Drive and Disconnect buttons (hidden at creation).
    void SetMapButtonsShown(bool shown);
    // Sets every button's width from its caption (also after the language changed).
    void LayoutToolbarButtons();

    // The selection's captions for Refresh and Delete and the enabling of the buttons that
    // follow it: Delete, Up, the five tool buttons and Refresh.
    void Apply(const MainActionState& state);

  private:
    void AddButton(std::size_t index, TMainActions& actions, QHBoxLayout* layout);

    std::array<QToolButton*, ToolButtonCount> FButtons{};
    bool FShowCaptions = true;
};

} // namespace qm
