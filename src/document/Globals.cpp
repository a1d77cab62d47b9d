/*
 * Storage for the shared pointers; each starts null until set.
 */
#include "document/Globals.h"

CTavrelDoc* TheDoc = nullptr;
CMainFrame* TheMainFrame = nullptr;
CTavrelView* TheLeftView = nullptr;
CCenterView* TheCenterView = nullptr;
CQRNView* TheRightView = nullptr;
