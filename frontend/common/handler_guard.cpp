/*
 * Runs a handler, showing a standard exception's text or a fixed message for any other throw.
 */
#include "handler_guard.h"

#include "untCommon.h"

#include <QString>

#include <exception>

void RunGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), mkError);
    } catch (...) {
        MsgBox(QStringLiteral("Unknown exception"), mkError);
    }
}
