/*
 * Reads the word under a screen point from one viewer's page view through Active Accessibility.
 * findWordByAccessibility checks the window class and the program's product version, then takes
 * the accessible object at the point. walk descends that object, first along accHitTest and then,
 * if that yields nothing, through each child in turn. A simple numbered child is mapped through
 * the viewer's own document interface to a node tree, which textOfNodeAt descends by box down to a
 * leaf's text. Held releases each COM pointer when it leaves scope, and kMaxWalkDepth bounds both
 * recursions.
 */
#include "accessibleword.h"
#include <oleacc.h>
#include <vector>

const wchar_t kViewerPageClass[] = L"AVL_AVView";
// {F9F2FE81-F764-4BD0-AFA5-5DE841DDB625}
const IID IID_IViewerDocument = {0xF9F2FE81, 0xF764, 0x4BD0, {0xAF, 0xA5, 0x5D, 0xE8, 0x41, 0xDD, 0xB6, 0x25}};

namespace {
// GetClassNameW fills at most 16 characters plus the terminator, so longer class names are cut off
// before the comparison.
constexpr int kClassNameLength = 16;
constexpr int kMaxWalkDepth = 64;  // a viewer's element tree that loops ends here

bool hasViewerClass(HWND w) {
    if (!w) return false;
    wchar_t name[kClassNameLength + 1] = L"";
    GetClassNameW(w, name, kClassNameLength + 1);
    return lstrcmpW(name, kViewerPageClass) == 0;
}

template <class T>
struct Held {
    T* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
};

// The text of the leaf node whose box holds the point.
std::wstring textOfNodeAt(IViewerDocumentNode* node, POINT at, int depth) {
    if (!node || depth > kMaxWalkDepth) return L"";
    LONG count = 0;
    // A node with no children, or whose child count cannot be read, is treated as a leaf. Its text
    // is returned, or an empty string when getText fails.
    if (FAILED(node->getChildCount(&count)) || count <= 0) {
        BSTR text = nullptr;
        std::wstring out;
        if (SUCCEEDED(node->getText(&text)) && text) out.assign(text, SysStringLen(text));
        // SysFreeString accepts null, so this line runs on every path.
        SysFreeString(text);
        return out;
    }
    for (LONG i = 0; i < count; ++i) {
        Held<IViewerDocumentNode> child;
        if (FAILED(node->getChild(i, &child.p)) || !child.p) continue;
        LONG l = 0, t = 0, w = 0, h = 0;
        if (FAILED(child.p->getBox(&l, &t, &w, &h))) continue;
        // Boxes are half-open: left 10 with width 5 holds x from 10 to 14, not 15. The first child
        // whose box holds the point is descended; if it yields no text, its siblings are not
        // tried.
        if (at.x >= l && at.x < l + w && at.y >= t && at.y < t + h) return textOfNodeAt(child.p, at, depth + 1);
    }
    return L"";
}

std::wstring textOfSimpleChild(IAccessible* element, const VARIANT& child, POINT at) {
    Held<IViewerDocument> doc;
    // The viewer's interface is requested from the accessible element itself and then given the
    // child's VARIANT id.
    if (FAILED(element->QueryInterface(IID_IViewerDocument, reinterpret_cast<void**>(&doc.p))) || !doc.p) return L"";
    Held<IViewerDocumentNode> node;
    if (FAILED(doc.p->getNodeOf(child, &node.p)) || !node.p) return L"";
    return textOfNodeAt(node.p, at, 0);
}

bool hidden(IAccessible* element, const VARIANT& self) {
    VARIANT state;
    VariantInit(&state);
    if (FAILED(element->get_accState(self, &state))) return false;
    // An invisible or offscreen element is skipped together with its whole subtree. A state not
    // returned as VT_I4 counts as shown.
    bool out = state.vt == VT_I4 && (state.lVal & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
    VariantClear(&state);
    return out;
}

std::wstring walk(IAccessible* element, POINT at, int depth);

std::wstring walkChildren(IAccessible* element, POINT at, int depth) {
    LONG count = 0;
    if (FAILED(element->get_accChildCount(&count)) || count <= 0) return L"";
    // AccessibleChildren may return fewer entries than count; only the first got entries are read.
    std::vector<VARIANT> children(static_cast<size_t>(count));
    LONG got = 0;
    if (FAILED(AccessibleChildren(element, 0, count, children.data(), &got))) return L"";
    std::wstring text;
    for (LONG i = 0; i < got; ++i) {
        VARIANT& c = children[static_cast<size_t>(i)];
        // Once a child has given text, the remaining children are only cleared. The first text
        // wins, and every returned VARIANT still releases its reference.
        if (text.empty()) {
            if (c.vt == VT_DISPATCH && c.pdispVal) {
                Held<IAccessible> sub;
                if (SUCCEEDED(c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&sub.p))) && sub.p)
                    text = walk(sub.p, at, depth + 1);
            } else if (c.vt == VT_I4) {
                text = textOfSimpleChild(element, c, at);
            }
        }
        VariantClear(&c);
    }
    return text;
}

std::wstring walk(IAccessible* element, POINT at, int depth) {
    if (!element || depth > kMaxWalkDepth) return L"";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    if (hidden(element, self)) return L"";
    VARIANT hit;
    VariantInit(&hit);
    std::wstring text;
    if (SUCCEEDED(element->accHitTest(at.x, at.y, &hit))) {
        if (hit.vt == VT_DISPATCH && hit.pdispVal) {
            Held<IAccessible> sub;
            // A hit test that answers with the same element is not followed, because following it
            // would recurse without progress.
            if (SUCCEEDED(hit.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&sub.p))) && sub.p &&
                sub.p != element)
                text = walk(sub.p, at, depth + 1);
        } else if (hit.vt == VT_I4 && hit.lVal != CHILDID_SELF) {
            text = textOfSimpleChild(element, hit, at);
        }
    }
    VariantClear(&hit);
    // The full child scan runs only when the hit test gave no text.
    if (text.empty()) text = walkChildren(element, at, depth);
    return text;
}
}  // namespace

// Checks the window and one parent up, so a child window inside the page view also counts.
bool isViewerPageWindow(HWND w) { return hasViewerClass(w) || (w && hasViewerClass(GetParent(w))); }

int productMajorVersion(const std::wstring& file) {
    if (file.empty()) return 0;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    if (size == 0) return 0;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return 0;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // The root block "\\" holds the fixed file info. The major number is the high word of
    // dwProductVersionMS, so 0x00070002 gives 7.
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO))
        return 0;
    return static_cast<int>(HIWORD(info->dwProductVersionMS));
}

AccessibleWordResult findWordByAccessibility(POINT at, const std::function<std::wstring()>& programFile) {
    AccessibleWordResult r;
    if (!isViewerPageWindow(WindowFromPoint(at))) return r;
    // programFile is called only after the class check has passed. A file without a version
    // resource reads as 0 and is reported as too old.
    if (productMajorVersion(programFile()) < kLeastViewerVersion) {
        r.outcome = AccessibleWordResult::kViewerTooOld;
        return r;
    }
    // From here on, a failure is reported as nothing found rather than as not a viewer.
    r.outcome = AccessibleWordResult::kNothingFound;
    IAccessible* element = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (SUCCEEDED(AccessibleObjectFromPoint(at, &element, &child)) && element) {
        r.word = walk(element, at, 0);
        element->Release();
    }
    // child is filled by AccessibleObjectFromPoint but only cleared here.
    VariantClear(&child);
    if (!r.word.empty()) r.outcome = AccessibleWordResult::kFound;
    return r;
}
