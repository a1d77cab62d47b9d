// The objects every part of the program finds through one pointer each: the one
// document, the main frame and the three image panes. Each is set by the object's
// constructor; only the document clears its own when it goes.
#pragma once

class CTavrelDoc;
class CMainFrame;
class CTavrelView;
class CCenterView;
class CQRNView;

extern CTavrelDoc* TheDoc;
extern CMainFrame* TheMainFrame;
extern CTavrelView* TheLeftView;
extern CCenterView* TheCenterView;
extern CQRNView* TheRightView;
