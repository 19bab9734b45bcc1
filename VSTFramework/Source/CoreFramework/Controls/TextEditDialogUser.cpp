#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"

#include <algorithm>

#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUserProxy.h"

TextEditDialogUser::~TextEditDialogUser() {
    for (TextEditDialogUserProxy* proxy : mProxies)
        proxy->mUser = nullptr;
}

TextEditDialogUserProxy::TextEditDialogUserProxy(TextEditDialogUser* user) : mUser(user) {
    if (mUser)
        mUser->mProxies.push_back(this);
}

TextEditDialogUserProxy::~TextEditDialogUserProxy() {
    // Only this proxy's own link: another entry for the same client may still be open.
    if (mUser)
        std::erase(mUser->mProxies, this);
}

void TextEditDialogUserProxy::TextEditDone(const std::string* text) {
    if (mUser)
        mUser->TextEditDone(text);
}
