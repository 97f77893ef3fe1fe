#include "textpatches.h"

#include "shared.h"

namespace tchk {

namespace {

PatchRecord record(const wchar_t* module, const char* function, const char* replacement) {
    PatchRecord r{};
    r.targetModule = module;
    r.targetFunction = function;
    r.replacementFunction = replacement;
    return r;
}

const wchar_t kGdi[] = L"gdi32.dll";
const wchar_t kUser[] = L"user32.dll";

PatchRecord g_records[kPatchCount] = {
    record(kGdi, "BitBlt", "TCBitBlt"),
    record(kGdi, "TextOutA", "TCTextOutA"),
    record(kGdi, "TextOutW", "TCTextOutW"),
    record(kGdi, "ExtTextOutA", "TCExtTextOutA"),
    record(kGdi, "ExtTextOutW", "TCExtTextOutW"),
    record(kGdi, "GetCharacterPlacementW", "TCGetCharacterPlacementW"),
    record(kGdi, "GetCharacterPlacementA", "TCGetCharacterPlacementA"),
    record(kUser, "TabbedTextOutW", "TCTabbedTextOutW"),
    record(kUser, "DrawTextW", "TCDrawTextW"),
    record(kUser, "DrawTextExW", "TCDrawTextExW"),
    record(kUser, "DrawTextA", "TCDrawTextA"),
    record(kUser, "DrawTextExA", "TCDrawTextExA"),
};

const PatchId kPatchOrder[kPatchCount] = {
    kPatchBitBlt,        kPatchTextOutA,  kPatchTextOutW,  kPatchExtTextOutA,
    kPatchExtTextOutW,   kPatchGetCharacterPlacementW,     kPatchGetCharacterPlacementA,
    kPatchTabbedTextOutW, kPatchDrawTextW, kPatchDrawTextExW, kPatchDrawTextExA, kPatchDrawTextA,
};

volatile LONG g_callsInFlight = 0;
bool g_everPatched = false;  // no replacement can have been entered before

constexpr DWORD kInFlightPollMs = 1;

}  // namespace

void setPatchLibrary(HMODULE library) {
    for (PatchRecord& r : g_records) r.library = library;
}

void patchTextFunctions() {
    g_everPatched = true;
    for (PatchId id : kPatchOrder) applyPatch(g_records[id]);
}

void unpatchTextFunctions() {
    for (int i = kPatchCount - 1; i >= 0; --i) removePatch(g_records[kPatchOrder[i]]);
}

void unpatchTextFunctionsAtUnload() {
    for (int i = kPatchCount - 1; i >= 0; --i) removePatchAtUnload(g_records[kPatchOrder[i]]);
}

bool unpatchTextFunctionsWhileRunning(DWORD waitMs) {
    unpatchTextFunctions();
    if (!g_everPatched) return true;
    // A thread that took a jump just before its entry was restored counts itself meanwhile.
    Sleep(kInFlightPollMs);
    const DWORD start = GetTickCount();
    bool waited = false;
    while (g_callsInFlight && GetTickCount() - start < waitMs) {
        Sleep(kInFlightPollMs);
        waited = true;
    }
    if (g_callsInFlight) return false;
    // The last call out has still to execute its return from the replacement.
    if (waited) Sleep(kInFlightPollMs);
    return true;
}

PatchLift::PatchLift(PatchId id) : id_(id) {
    // Counted before anything else of the replacement calls out of the library.
    InterlockedIncrement(&g_callsInFlight);
    LastErrorKeeper keep;
    liftPatch(g_records[id_]);
}

PatchLift::~PatchLift() {
    {
        LastErrorKeeper keep;
        restorePatch(g_records[id_]);
    }
    InterlockedDecrement(&g_callsInFlight);
}

}  // namespace tchk
