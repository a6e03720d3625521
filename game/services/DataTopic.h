#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace bb {

// One news item as the backend sends it.
class DataTopic : public Ref {
public:
    static RefPtr<DataTopic> create() { return createWithInit<DataTopic>(); }
    bool init() { return true; }

    // "[改行]" in the text stands for a line break.
    virtual const std::string& getMsg() const { return msg_; }
    virtual void setMsg(const std::string& msg) { msg_ = msg; }
    // Opened by the topic's go button when longer than 4 characters.
    virtual const std::string& getUrl() const { return url_; }
    virtual void setUrl(const std::string& url) { url_ = url; }
    // Kept as received; nothing reads it.
    virtual const std::string& getVersion() const { return version_; }
    virtual void setVersion(const std::string& version) { version_ = version; }
    // The backend's object id; the read flag is saved under it.
    virtual const std::string& getId() const { return id_; }
    virtual void setId(const std::string& id) { id_ = id; }

private:
    std::string msg_;
    std::string url_;
    std::string version_;
    std::string id_;
};

}  // namespace bb
