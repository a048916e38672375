// What a Windows screen reader reads of a window: its UI Automation tree, one element a line,
// indented by depth: control type, name and bounds (left, top, width, height).
//   uia_tree.exe TITLE SECONDS OUT
// waits up to SECONDS for a top-level window titled TITLE, then writes its tree to OUT (UTF-8).
// Exit codes: 0 written, 2 no such window, 3 UI Automation failed.
//
// The elements are walked with a walker made from a true condition, and their properties read
// with GetCurrentPropertyValueEx: the calls Wine implements as Windows does (its control-view
// walker and GetCurrentPropertyValue are not).
#include <windows.h>

#include <oleauto.h>
#include <uiautomation.h>

#include <cstdio>
#include <string>

namespace {

const char *controlTypeName(long id)
{
    switch (id) {
    case UIA_ButtonControlTypeId:
        return "Button";
    case UIA_CustomControlTypeId:
        return "Custom";
    case UIA_GroupControlTypeId:
        return "Group";
    case UIA_HyperlinkControlTypeId:
        return "Hyperlink";
    case UIA_ListControlTypeId:
        return "List";
    case UIA_ListItemControlTypeId:
        return "ListItem";
    case UIA_PaneControlTypeId:
        return "Pane";
    case UIA_ScrollBarControlTypeId:
        return "ScrollBar";
    case UIA_TextControlTypeId:
        return "Text";
    case UIA_TitleBarControlTypeId:
        return "TitleBar";
    case UIA_WindowControlTypeId:
        return "Window";
    case UIA_DocumentControlTypeId:
        return "Document";
    case UIA_ImageControlTypeId:
        return "Image";
    default:
        return "Other";
    }
}

std::string utf8(const wchar_t *text, int length)
{
    if (!text || length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

struct Property {
    VARIANT value;
    Property() { VariantInit(&value); }
    ~Property() { VariantClear(&value); }
};

bool read(IUIAutomationElement *element, PROPERTYID id, Property &property)
{
    return SUCCEEDED(element->GetCurrentPropertyValueEx(id, TRUE, &property.value));
}

void writeElement(FILE *out, IUIAutomationElement *element, int depth)
{
    Property type, name, bounds;
    long control = 0;
    if (read(element, UIA_ControlTypePropertyId, type) && type.value.vt == VT_I4)
        control = type.value.lVal;
    std::string text;
    if (read(element, UIA_NamePropertyId, name) && name.value.vt == VT_BSTR)
        text = utf8(name.value.bstrVal, int(SysStringLen(name.value.bstrVal)));
    double rect[4] = {0, 0, 0, 0};
    if (read(element, UIA_BoundingRectanglePropertyId, bounds) && bounds.value.vt == (VT_ARRAY | VT_R8)) {
        double *data = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(bounds.value.parray, reinterpret_cast<void **>(&data)))) {
            if (bounds.value.parray->rgsabound[0].cElements >= 4)
                for (int i = 0; i < 4; ++i)
                    rect[i] = data[i];
            SafeArrayUnaccessData(bounds.value.parray);
        }
    }
    std::fprintf(out, "%*s%s \"%s\" %.0f,%.0f,%.0f,%.0f\n", depth * 2, "", controlTypeName(control), text.c_str(),
        rect[0], rect[1], rect[2], rect[3]);
}

void walk(FILE *out, IUIAutomationTreeWalker *walker, IUIAutomationElement *element, int depth)
{
    writeElement(out, element, depth);
    IUIAutomationElement *child = nullptr;
    if (FAILED(walker->GetFirstChildElement(element, &child)))
        return;
    while (child) {
        walk(out, walker, child, depth + 1);
        IUIAutomationElement *next = nullptr;
        if (FAILED(walker->GetNextSiblingElement(child, &next)))
            next = nullptr;
        child->Release();
        child = next;
    }
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 4)
        return 1;
    HWND window = nullptr;
    for (int waited = 0; !window && waited <= _wtoi(argv[2]) * 10; ++waited) {
        window = FindWindowW(nullptr, argv[1]);
        if (!window)
            Sleep(100);
    }
    if (!window)
        return 2;
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 3;
    IUIAutomation *automation = nullptr;
    IUIAutomationElement *root = nullptr;
    IUIAutomationCondition *all = nullptr;
    IUIAutomationTreeWalker *walker = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
            reinterpret_cast<void **>(&automation))) ||
        FAILED(automation->ElementFromHandle(window, &root)) || FAILED(automation->CreateTrueCondition(&all)) ||
        FAILED(automation->CreateTreeWalker(all, &walker)))
        return 3;
    FILE *out = _wfopen(argv[3], L"wb");
    if (!out)
        return 3;
    walk(out, walker, root, 0);
    std::fclose(out);
    walker->Release();
    all->Release();
    root->Release();
    automation->Release();
    CoUninitialize();
    return 0;
}
