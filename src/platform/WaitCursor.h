// The application's wait cursor: a counted stack of override cursors. Each
// BeginWaitCursor shows the hourglass until the matching EndWaitCursor.
#pragma once

void BeginWaitCursor();
// Ends one BeginWaitCursor; an unmatched call does nothing.
void EndWaitCursor();
// How many BeginWaitCursor calls are open.
int WaitCursorCount();

// The wait cursor for a scope.
class WaitCursor {
public:
    WaitCursor() { BeginWaitCursor(); }
    ~WaitCursor() { EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
