#pragma once
// The states every document window goes through, and which of the window's
// parts each state offers. A window maps the parts to its own controls; the
// table is the one place that says what a state enables.
namespace document {

enum class DocState {
    Idle,     // after load, save, delete and cancel: nothing shown
    Viewing,  // a saved document shown
    Adding,   // a new document being entered
    Editing,  // the shown document being changed
    Locked,   // the shown document being changed in its amounts only
};

enum class DocPart {
    Number,  // the prefix and number boxes
    Series,  // the series buttons
    New,
    Edit,
    Delete,
    Search,
    Print,
    SavePrint,
    Save,
    Cancel,
    Close,
    Header,     // the header fields
    Amount,     // the header amount
    Lines,      // the line grid (shown for scrolling while viewing)
    LineEntry,  // typing into the line grid
};

bool Enables(DocState state, DocPart part);
// A document is being entered: new, edited or locked to its amounts.
bool Entering(DocState state);

}  // namespace document
