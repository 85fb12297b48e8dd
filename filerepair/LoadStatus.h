#pragma once

#include "lib/settings/CFileHelper.h"

// The load status of a settings file object: 1 when it loaded, else its
// status code (never 1, whatever the object's status says). The status is
// taken by reference, so that it is read after the load in the same call
// expression has run.
inline int LoadStatus(int result, const int& status) {
    if (result == 1) {
        return kStatusOk;
    }
    return status == kStatusOk ? kStatusUndefined : status;
}
