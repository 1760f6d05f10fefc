// The grid editors of linked data as the main window opens them: the windows themselves are
// made by one factory that the program installs, so the main window never names them.
#pragma once

#include "deck/u_TDeck_Links.h"

#include <QChar>
#include <QString>

#include <functional>
#include <memory>

enum class LinkEditorKind {
    Csv, // a text or CSV file
    Sheet, // a spreadsheet read through ADO
};

// An open editor of one linked file, caption "Edit link file". The main window owns it for the
// rest of the run and lists it with its deck (TDeck::CsvLinkEditors or SheetLinkEditors).
class LinkEditorWindow : public TDeck::LinkFileEditor {
public:
    virtual void SetFileName(const QString& fileName) = 0;
    virtual void SetSeparator(QChar separator) = 0;
    // A field name for a file without a header line, in column order.
    virtual void AddFieldName(const QString& name) = 0;
    virtual void LoadFile() = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // What the editor's Save action does.
    virtual void Save() = 0;
    // Shown, not modally, and brought to the front.
    virtual void ShowEditor() = 0;
};

// Makes an editor of the kind for the deck, which lists it while it lives.
using LinkEditorFactory = std::function<std::unique_ptr<LinkEditorWindow>(LinkEditorKind, TDeck& deck)>;

// Installs the factory (an empty one removes it) and returns the one it replaces.
LinkEditorFactory SetLinkEditorFactory(LinkEditorFactory factory);
// A new editor of the kind; null while no factory is installed or the factory makes none.
std::unique_ptr<LinkEditorWindow> MakeLinkEditor(LinkEditorKind kind, TDeck& deck);
