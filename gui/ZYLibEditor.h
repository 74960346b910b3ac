#pragma once

#include "ZYLibraryPort.h"
#include "ZYLookAndFeel.h"

#include <functional>
#include <memory>

// The librarian: the panel at the window's right (533 x 447) through which
// the user browses the library of the current instrument and previews its
// items. Two tables, folders and items, show the controller's lists; choosing
// a folder fills the items, choosing an item shows it in the sequence pane.
// Below them the transport: play, halve and double speed, the loop count of
// the exported file with plus and minus, the item's name (dragged out of the
// plug-in as a MIDI file), the host's tempo and bar : beat : tick position,
// and the sequence-pane toggle. A 50 ms timer keeps the toggle, the tempo and
// the position up to date.
class ZYLibEditor : public juce::Component,
                    public juce::DragAndDropContainer,
                    public juce::Timer,
                    public juce::Button::Listener
{
public:
    // An entry of a list, "<name> [<identity>]": the name shown and the identity.
    struct Entry
    {
        juce::String display, identity;
    };
    static Entry parseEntry (const juce::String& entry);

    // "bar : beat : tick" of a ppq position in a time signature.
    static juce::String formatHostPosition (int numerator, int denominator, double ppqPosition);

    // A table of one of the controller's lists: a row per entry, its name in
    // upper case, the selected row darkened.
    class ZYTableModel : public juce::TableListBoxModel
    {
    public:
        int getNumRows() override;
        void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
        void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
        juce::String getCellTooltip (int row, int column) override;

        // Set by the panel once it is built; without it the table is empty.
        ZYLibEditor* panel = nullptr;

    protected:
        virtual juce::StringArray entries() const = 0;
        // The folder table marks its selected row with a small triangle.
        virtual bool marksSelectedRow() const { return false; }
    };

    class ZYFoldersTableModel : public ZYTableModel
    {
    public:
        void selectedRowsChanged (int lastRowSelected) override;

    protected:
        juce::StringArray entries() const override;
        bool marksSelectedRow() const override { return true; }
    };

    class ZYItemsTableModel : public ZYTableModel
    {
    public:
        void selectedRowsChanged (int lastRowSelected) override;

    protected:
        juce::StringArray entries() const override;
    };

    ZYLibEditor (ZYLibraryWindow& owner, ZYLibraryPort& port);
    ~ZYLibEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;

    // After a program change: the instrument's folders, the first folder's
    // items and the first item. While an item previews (the window opened
    // during the preview), its folder and the item instead: it plays on.
    void showFolder (const juce::String& instrumentName);
    // Reloads the item table and shows its first item.
    void refreshItems();
    // An item row was chosen (-1: none). A running preview stops.
    void itemChosen (int row);
    // Stops a running preview, or starts previewing the selected item.
    void togglePlay();

    // Starts the operating system's drag of files out of the plug-in
    // (replaceable for tests); false when it could not start.
    std::function<bool (const juce::StringArray& files, bool canMove)> externalFileDrag;

    static constexpr int panelWidth = 533;
    static constexpr int panelHeight = 447;

private:
    friend class ZYTableModel;
    friend class ZYFoldersTableModel;
    friend class ZYItemsTableModel;

    std::unique_ptr<juce::Label> makeLabel (const char* name, const char* text, juce::Font font,
                                            juce::Justification justification);
    std::unique_ptr<juce::ImageButton> makeImageButton (const char* name);
    std::unique_ptr<juce::TableListBox> makeTable (const char* name, const char* column,
                                                   juce::TableListBoxModel& model);
    void setPictures();
    void showLoopCount();
    // Selects a row of a table without telling its model.
    static void selectRow (juce::TableListBox& table, int row);
    // Finds the folder that lists the item and shows both, selected, with
    // the item in the pane; false when no folder lists it.
    bool showPreviewedItem (const juce::String& identity);

    juce::TooltipWindow tooltipWindow { nullptr, 700 };
    ZYLibraryWindow& owner;
    ZYLibraryPort& port;
    ZYFoldersTableModel foldersModel;
    ZYItemsTableModel itemsModel;
    juce::SharedResourcePointer<ZYLookAndFeel> lookAndFeel;
    juce::Font smallFont;

    std::unique_ptr<juce::Label> numLoopsLbl;
    std::unique_ptr<juce::TableListBox> foldersTable, itemsTable;
    std::unique_ptr<juce::Label> posLbl;
    std::unique_ptr<juce::ImageButton> playButton;
    std::unique_ptr<juce::Label> loopPathLbl, bpmLbl;
    std::unique_ptr<juce::ImageButton> seqPaneButton, halfButton, doubleButton, seqPaneSetButton;
    std::unique_ptr<juce::ImageButton> plusLoopsButton, minusLoopsButton;

    juce::Image background;
    // Set by the first drag event of a press: one export and one drag per gesture.
    bool dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYLibEditor)
};
