// The viewer as assistive technology (a screen reader, through AT-SPI on
// Linux) sees it, built on Qt's accessibility framework:
//  - the window, named after the screen it shows ("14. Les messages de la
//    lumière, écran 2 sur 2");
//  - its four picture buttons as push buttons with French names, whose
//    press action does what a click does, and which a hidden arrow lacks;
//    their tooltips stay tooltips, not descriptions read after the names;
//  - the page as a document that holds the keyboard focus whenever no
//    button has it: its text is the screen's words in reading order, one
//    line per heading ("Titre : ..."), line of text, table row or picture
//    ("Image : ..."), with a reading caret that Up and Down move line by
//    line, Home and End to the first and last line; its children are the
//    same headings, lines and pictures;
//  - a notification, shown at every page turn, named after the new screen
//    and described by its first heading, which a screen reader speaks
//    wherever its focus is.
// The words come from drawing the screen once more on a canvas that logs
// them (readScreen), only when assistive technology asks for them, so that
// a viewer nobody reads aloud does no more work than before.
#pragma once

#include <QAccessible>

class QWidget;

namespace abrevel {

class ViewerWindow;

// Gives the viewer's window and picture buttons their accessible
// interfaces; once per program, before the window is shown.
void installViewerAccessibility();

// The page as the keyboard and assistive technology reach it: a control
// as large as the window, which draws nothing and lets the mouse through
// to the window. The window hands it its keyboard focus; its accessible
// interface is the page document.
QWidget *createPageReader(ViewerWindow *window);

// Tells assistive technology that the window shows another screen: once
// the page turn is over, the notification naming it is shown and the page
// document, if it has been read, is read afresh and its change signalled.
void announceScreen(ViewerWindow *window);

// The page document of a viewer window (a child of the window's interface),
// and its notification of page turns.
QAccessibleInterface *screenDocument(ViewerWindow *window);
QAccessibleInterface *screenNotice(ViewerWindow *window);

} // namespace abrevel
