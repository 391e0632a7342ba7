/*
 * Goes from the site to its service provider, on to the folder view and then to the view's folder,
 * with null as the answer once a step fails.
 */
#include "explorer_command/shown_folder.h"

#include <servprov.h>

#include "explorer_command/com_pointer.h"

namespace tarvik {

IShellItem* ShownFolder(IUnknown* site) {
    if (site == nullptr)
        return nullptr;
    ComPointer<IServiceProvider> services;
    if (FAILED(site->QueryInterface(IID_IServiceProvider, services.OutVoid())) || !services)
        return nullptr;
    ComPointer<IFolderView> view;
    if (FAILED(services->QueryService(SID_SFolderView, IID_IFolderView, view.OutVoid())) || !view)
        return nullptr;
    ComPointer<IShellItem> folder;
    if (FAILED(view->GetFolder(IID_IShellItem, folder.OutVoid())))
        return nullptr;
    // Detach keeps the ComPointer from releasing the reference the caller receives.
    return folder.Detach();
}

}  // namespace tarvik
