// What the unload probe (a process of its own that loads the real tchk.dll) answers: its exit
// code. A crash ends it with the exception's code instead.
#pragma once

namespace tchk_test {

enum UnloadProbeResult {
    kUnloadSafe = 0,            // the unload waited for the call, and every entry is as before the load
    kNoLibrary = 10,            // tchk.dll could not be loaded from the probe's folder
    kNotPatched = 11,           // SetAllTextHooks left an entry unpatched
    kNoCallInFlight = 12,       // the probe's call did not reach the library's replacement
    kNeverRestored = 13,        // the unload did not restore the entries
    kUnloadedUnderACall = 14,   // FreeLibrary returned while a call was still inside the library
    kCallStuck = 15,            // the call did not return after the unload
    kEntriesNotRestored = 16,   // an entry differs after the unload from what it was before the load
    kFunctionsBroken = 17,      // a text function failed after the unload
};

inline const char* unloadProbeMeaning(unsigned long code) {
    switch (code) {
    case kUnloadSafe: return "the unload waited for the call in flight and restored every entry";
    case kNoLibrary: return "tchk.dll could not be loaded from the probe's folder";
    case kNotPatched: return "SetAllTextHooks left an entry unpatched";
    case kNoCallInFlight: return "the probe's call did not reach the library's replacement";
    case kNeverRestored: return "the unload did not restore the functions' entries";
    case kUnloadedUnderACall: return "FreeLibrary returned (the library was unmapped) while a call was still inside it";
    case kCallStuck: return "the call in flight did not return after the unload";
    case kEntriesNotRestored: return "an entry differs after the unload from what it was before the load";
    case kFunctionsBroken: return "a text function failed after the unload";
    default: return "the probe crashed (exception code)";
    }
}

}  // namespace tchk_test
