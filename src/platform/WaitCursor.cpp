/*
 * Counts the override cursors pushed here, so that EndWaitCursor pops only those and never one
 * pushed elsewhere.
 */
#include "platform/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int waitCount = 0;
}

void BeginWaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++waitCount;
}

void EndWaitCursor() {
    if (waitCount == 0) return;
    --waitCount;
    QGuiApplication::restoreOverrideCursor();
}

int WaitCursorCount() { return waitCount; }
