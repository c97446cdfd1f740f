// What a screen reader hears on Windows. The standard object of an EDIT
// takes its name from a static window before it, which the form's
// windowless texts are not; so each box answers WM_GETOBJECT for its client
// area with the standard object wrapped in one that gives the box's own
// name and description and passes everything else on. The picture has no
// window of its own: the form's client object, wrapped the same way, has it
// as one more child, a graphic with the picture's name, description and
// action, whose default action is the picture's double-click, as a screen
// reader's action on it is on Linux and in the page. oleacc and oleaut32 are
// loaded when a screen reader first asks.
#include <oleacc.h>

#include "Native.h"

namespace {

const wchar_t* const kOldProc = L"PelomarEditProc";

BSTR allocString(const String& s)
{
    using Fn = BSTR(WINAPI*)(const OLECHAR*);
    static const auto alloc = w32::procedure<Fn>(L"oleaut32.dll", "SysAllocString");
    return alloc ? alloc(reinterpret_cast<const OLECHAR*>(s.c_str())) : nullptr;
}

// A COM object ends in its own Release, never by delete through an
// interface, which COM interfaces have no virtual destructor for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class NamedAccessible final : public IAccessible {
public:
    // `name` and `description` replace the object's own where given;
    // `picture`, on a form's client object, joins its children.
    NamedAccessible(IAccessible* inner, String name, String description, TImage* picture = nullptr)
        : inner_(inner), name_(std::move(name)), description_(std::move(description)), picture_(picture)
    {
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The standard enumerator knows only the child windows: without it
        // a client counts the children by index, the picture among them.
        if (picture_ && iid == __uuidof(IEnumVARIANT)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return inner_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) {
            inner_->Release();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return inner_->GetTypeInfoCount(n); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override
    {
        return inner_->GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                                     UINT* a) override
    {
        return inner_->Invoke(d, r, l, f, p, v, e, a);
    }

    // IAccessible: the box's own name and description, the rest passed on.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (isPicture(child))
            return answer(picture_->native().accessibleName, name);
        if (!self(child) || name_.empty())
            return inner_->get_accName(child, name);
        return answer(name_, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        if (isPicture(child))
            return answer(picture_->native().accessibleDescription, text);
        if (!self(child) || description_.empty())
            return inner_->get_accDescription(child, text);
        return answer(description_, text);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return inner_->get_accParent(p); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override
    {
        const HRESULT r = inner_->get_accChildCount(n);
        if (SUCCEEDED(r) && picture_)
            ++*n;
        return r;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** d) override
    {
        if (isPicture(c)) {
            *d = nullptr;
            return S_FALSE;  // a simple element, answered by its parent
        }
        return inner_->get_accChild(c, d);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* v) override { return inner_->get_accValue(c, v); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override
    {
        return isPicture(c) ? answer(ROLE_SYSTEM_GRAPHIC, r) : inner_->get_accRole(c, r);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* s) override
    {
        return isPicture(c) ? answer(STATE_SYSTEM_READONLY, s) : inner_->get_accState(c, s);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* h) override { return inner_->get_accHelp(c, h); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, long* t) override
    {
        return inner_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* k) override
    {
        return inner_->get_accKeyboardShortcut(c, k);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* c) override { return inner_->get_accFocus(c); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* c) override { return inner_->get_accSelection(c); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* a) override
    {
        if (isPicture(c))
            return answer(picture_->native().accessibleAction, a);
        return inner_->get_accDefaultAction(c, a);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override { return inner_->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override
    {
        if (!isPicture(c))
            return inner_->accLocation(x, y, w, h, c);
        const TRect r = picture_->native().rect;
        POINT corner{r.Left, r.Top};
        ClientToScreen(picture_->Owner().native().hwnd, &corner);
        *x = corner.x;
        *y = corner.y;
        *w = r.Width;
        *h = r.Height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* e) override { return inner_->accNavigate(d, s, e); }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* c) override
    {
        const HRESULT r = inner_->accHitTest(x, y, c);
        // Where no box lies, the point is on the picture's area.
        if (picture_ && r == S_OK && c->vt == VT_I4 && c->lVal == CHILDID_SELF) {
            POINT p{x, y};
            ScreenToClient(picture_->Owner().native().hwnd, &p);
            if (picture_->native().rect.Contains(p.x, p.y))
                c->lVal = pictureId();
        }
        return r;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override
    {
        if (!isPicture(c))
            return inner_->accDoDefaultAction(c);
        platform::DoubleClicked(*picture_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override { return inner_->put_accName(c, n); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override { return inner_->put_accValue(c, v); }

private:
    static bool self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    static HRESULT answer(long value, VARIANT* out)
    {
        out->vt = VT_I4;
        out->lVal = value;
        return S_OK;
    }
    static HRESULT answer(const String& text, BSTR* out)
    {
        *out = allocString(text);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // The picture's child id: one past the standard object's children.
    long pictureId() const
    {
        long n = 0;
        inner_->get_accChildCount(&n);
        return n + 1;
    }
    bool isPicture(const VARIANT& child) const { return picture_ && child.vt == VT_I4 && child.lVal == pictureId(); }

    IAccessible* inner_;
    String name_;
    String description_;
    TImage* picture_;
    LONG refs_ = 1;
};

// The standard object of a window's client area, wrapped.
LRESULT answerWith(HWND hwnd, WPARAM wp, const String& name, const String& description, TImage* picture)
{
    using CreateFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using ResultFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    static const auto create = w32::procedure<CreateFn>(L"oleacc.dll", "CreateStdAccessibleObject");
    static const auto result = w32::procedure<ResultFn>(L"oleacc.dll", "LresultFromObject");
    IAccessible* standard = nullptr;
    if (!create || !result ||
        FAILED(create(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return 0;
    auto* named = new NamedAccessible(standard, name, description, picture);
    const LRESULT r = result(__uuidof(IAccessible), wp, named);
    named->Release();
    return r;
}
#pragma GCC diagnostic pop

LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProc));
    if (msg == WM_GETOBJECT && static_cast<LONG>(lp) == static_cast<LONG>(OBJID_CLIENT)) {
        if (auto* edit = reinterpret_cast<TEdit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            if (const LRESULT r = answerWith(hwnd, wp, edit->native().accessibleName, edit->native().accessibleDescription, nullptr))
                return r;
    } else if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(hwnd, kOldProc);
    }
    return CallWindowProcW(old, hwnd, msg, wp, lp);
}

}  // namespace

namespace w32 {

LRESULT answerScreenReaders(TForm& form, WPARAM wp)
{
    TImage* picture = nullptr;
    for (const auto& c : form.Controls())
        if (auto* image = dynamic_cast<TImage*>(c.get()))
            picture = image;
    return answerWith(form.native().hwnd, wp, {}, {}, picture);
}

void answerScreenReaders(HWND edit)
{
    SetPropW(edit, kOldProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(edit, GWLP_WNDPROC)));
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
}

}  // namespace w32
