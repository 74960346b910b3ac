#pragma once

#include "ZYLibraryPort.h"

class QBViewLayout;
class ZYController;
class ZYLibrarian;
class ZYPreview;

// The librarian's and the sequence pane's way to the plug-in's controller
// and to its librarian and preview, which it reaches directly.
class ZYControllerLibrary : public ZYLibraryPort
{
public:
    explicit ZYControllerLibrary (ZYController& controller);

    juce::StringArray getFolderList() const override;
    juce::StringArray getItemList() const override;
    void loadFolderList (const juce::String& instrumentName) override;
    void selectFolder (int row) override;
    std::optional<ZYSequenceLayout> selectItem (const juce::String& identity, int width) override;
    void clearSelectedItem() override;
    juce::String getSelectedItemId() const override;

    int getLoopCount() const override;
    void setLoopCount (int count) override;
    int getShowPanes() const override;
    void setShowPanes (int mode) override;

    int getPlayState() const override;
    void setPlayState (int state) override;
    bool renderSelectedItem() override;
    void halveSpeed() override;
    void doubleSpeed() override;
    juce::String exportMidiFile() override;
    int getPreviewTempo() const override;
    int getCurrentCell() const override;
    juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const override;

    // The cells of an engine view layout (its elements' first formats), copied.
    static ZYSequenceLayout copyLayout (const QBViewLayout& layout);

private:
    ZYController& controller;
    ZYLibrarian& librarian;
    ZYPreview& preview;
};
