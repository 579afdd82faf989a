#pragma once

// Internal to the database layer: the engine's master interface and helpers
// that turn its status into DbError.

#include <firebird/Interface.h>

#include <QString>

#include "db/DbError.h"

namespace db::fb {

Firebird::IMaster* master();
// Whether master() has been called: the client library is in use.
bool masterStarted();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// Builds a DbError from a failed status.
DbError errorFromStatus(Firebird::IStatus* status);

// Runs a call of the engine with a fresh status; throws DbError when it fails.
template <typename F> auto call(F&& f)
{
    Firebird::IStatus* st = master()->getStatus();
    Firebird::ThrowStatusWrapper status(st);
    try {
        if constexpr (std::is_void_v<decltype(f(&status))>) {
            f(&status);
            st->dispose();
        } else {
            auto r = f(&status);
            st->dispose();
            return r;
        }
    } catch (const Firebird::FbException& e) {
        DbError err = errorFromStatus(e.getStatus());
        st->dispose();
        throw err;
    }
}

// Releases an engine object, ignoring failures (used on clean-up paths).
template <typename T> void release(T*& obj)
{
    if (obj) {
        obj->release();
        obj = nullptr;
    }
}

} // namespace db::fb
