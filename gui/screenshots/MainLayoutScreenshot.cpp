/*
 * Builds a main window with the real menu bar, tool bar, path bar, tree panel, splitter and status
 * bar, but with an empty tree and an empty list side. Its parts are then handed to TMainLayout
 * together with the Settings member. Members are initialised in their declared order: Settings,
 * Actions, CoolBar, TreePanel, Splitter and then Layout. So Actions exists before CoolBar is given
 * it, and Settings exists before the layout gets it. MakeMainLayoutScreenshot then applies the
 * layout's settings and sets a sample path.
 */
#include "gui/screenshots/MainLayoutScreenshot.h"

#include "core/language/KZRWLang.h"
#include "core/ui/PlainLabel.h"
#include "gui/main/CoolBar.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainLayout.h"
#include "gui/main/PathBar.h"
#include "gui/tree/TreePanel.h"

#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace qm {

TMainLayoutSample::TMainLayoutSample(QWidget* parent)
    : QMainWindow(parent), Actions(new TMainActions(this)), CoolBar(new TCoolBar(*Actions)),
      TreePanel(new TTreePanel), Splitter(new QSplitter(Qt::Horizontal)) {
    setObjectName(QStringLiteral("MainLayoutSample"));
    Actions->BuildMenuBar(menuBar());
    auto* tree = new QTreeView;
    tree->setHeaderHidden(true);
    TreePanel->SetContent(tree);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    Splitter->addWidget(TreePanel);
    // An empty widget stands where the list goes.
    Splitter->addWidget(new QWidget);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar);
    layout->addWidget(Splitter, 1);
    setCentralWidget(client);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    auto* label0 = MakePlainLabel(Translate(QStringLiteral("My Quarrymapper")), nullptr);
    label0->setMinimumWidth(150);
    statusBar()->addWidget(label0);
    statusBar()->addWidget(new QLabel, 1);
    // Built last, once every part it is given exists.
    Layout = new TMainLayout({Actions, CoolBar, TreePanel, Splitter, statusBar()}, Settings, this);
    // With the header's Settings{900, 500}, this makes the window 900 by 500.
    resize(Settings.Width, Settings.Height);
}

std::unique_ptr<QWidget> MakeMainLayoutScreenshot(QWidget* parent) {
    auto sample = std::make_unique<TMainLayoutSample>(parent);
    // The settings are applied by the factory, not by the constructor; the open-menu picture does
    // the same step itself.
    sample->Layout->ApplySettings();
    sample->CoolBar->PathBar()->SetPath(QStringLiteral("/home/user/Documents"),
                                        sample->style()->standardIcon(QStyle::SP_DirIcon));
    return sample;
}

} // namespace qm
