#pragma once
// A composition: named tracks of rendered items, its tempo, loops and the version tag of the file it was
// read from.
//
// So far the class has what its tracks need: the version tag their readers compare. Its fields, stream form
// and registration with the class registry come with the compositions.

#include "rw/RWCString.h"
#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"

class QBComposition : public RWCollectable {
public:
    static constexpr RWClassID classID = 313;

    QBComposition();
    QBComposition(const QBComposition&) = delete;
    QBComposition& operator=(const QBComposition&) = delete;
    ~QBComposition() override;

    RWCollectable* newSpecies() const override;
    RWClassID isA() const override;

    // The version tag of the file the composition was read from; empty for a new one.
    RWCString getFileVersion() const { return fileVersion_; }
    void setFileVersion(const RWCString& tag);

private:
    RWCollectableString fileVersion_;
};
