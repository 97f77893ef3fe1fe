/*
 * Serves a string as an OLE data object in the one format CF_UNICODETEXT on an HGLOBAL, pairs it
 * with a drop source for a mouse drag, and reads such a block back into a string. GetData runs
 * every request through QueryGetData first, so it accepts exactly what QueryGetData and
 * EnumFormatEtc describe. Each GetData call hands out a fresh copy of the stored text.
 */
#include "oletext.h"
#include "framework/fwcom.h"
#include <shlobj.h>

namespace {

HGLOBAL copyText(const std::wstring& text) {
    // The size includes the terminating null: "ab" takes 3 wide characters, so 6 bytes.
    SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL g = GlobalAlloc(GMEM_FIXED, bytes);
    // With GMEM_FIXED the handle is the block's address, so no lock is needed. A failed allocation
    // returns null.
    if (g) memcpy(reinterpret_cast<void*>(g), text.c_str(), bytes);
    return g;
}

class TextDataObject : public FwComObject<IDataObject> {
public:
    explicit TextDataObject(const std::wstring& text) : FwComObject(IID_IDataObject), text_(text) {}
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* fmt, STGMEDIUM* med) override {
        // Any refusal from QueryGetData, such as DV_E_FORMATETC, is returned unchanged.
        HRESULT r = QueryGetData(fmt);
        if (r != S_OK) return r;
        HGLOBAL g = copyText(text_);
        if (!g) return E_OUTOFMEMORY;
        // With pUnkForRelease null, the receiver owns the block and frees it with
        // ReleaseStgMedium.
        med->tymed = TYMED_HGLOBAL;
        med->hGlobal = g;
        med->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* fmt) override {
        if (!fmt) return E_INVALIDARG;
        // The checks run in this order, so a request wrong in several ways gets the format error
        // first.
        if (fmt->cfFormat != CF_UNICODETEXT) return DV_E_FORMATETC;
        if (!(fmt->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        if (fmt->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        // Only the get direction is listed, with the single format QueryGetData accepts.
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC fmt{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &fmt, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::wstring text_;
};

class DropSource : public FwComObject<IDropSource> {
public:
    DropSource() : FwComObject(IID_IDropSource) {}
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        // Escape cancels even when the button has already been released.
        if (escape) return DRAGDROP_S_CANCEL;
        if (!(keys & MK_LBUTTON)) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

IDataObject* createTextDataObject(const std::wstring& text) { return new TextDataObject(text); }
IDropSource* createDropSource() { return new DropSource(); }

std::wstring textOfGlobal(HGLOBAL block) {
    std::wstring text;
    if (!block) return text;
    // The scan stops at the first null or at the block's end: a 10-byte block without a terminator
    // yields at most 5 characters.
    SIZE_T bytes = GlobalSize(block);
    // A block that cannot be locked gives an empty string.
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(block))) {
        size_t n = 0, max = bytes / sizeof(wchar_t);
        while (n < max && p[n]) ++n;
        text.assign(p, n);
        GlobalUnlock(block);
    }
    return text;
}
