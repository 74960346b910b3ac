/*
 * The library panel: a folders table and an items table, whose models read the port's lists
 * through the panel pointer; transport and loop buttons; and labels for the tempo, the host
 * position and the chosen item. Choosing a folder selects it in the port and refreshes the items.
 * Choosing an item stops any preview and shows the item in the owner's sequence pane. A 50 ms
 * timer keeps the pane buttons, tempo and position in step with the port. Dragging the item's name
 * exports a MIDI file and drags it out as an external file.
 */
#include "ZYLibEditor.h"

#include "ZYArt.h"

#include <cmath>

namespace
{
const juce::Colour transparent (0x00000000);
const juce::Colour selectedRow (0x66000000);
const juce::Colour unselectedText (0xff888888);

// The port's play state for a sounding preview; the code sets 0 to stop it.
constexpr int previewing = 2;
// Ticks in one beat of the signature, for the position's third field, which shows 000 to 959.
constexpr int ticksPerBeat = 960;

juce::Font arial()
{
    return juce::Font ("Arial", 15.7f, juce::Font::plain);
}

void setEditorColours (juce::Label& label)
{
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, transparent);
}
} // namespace

// ---- entries and positions -------------------------------------------------

ZYLibEditor::Entry ZYLibEditor::parseEntry (const juce::String& entry)
{
    // The identity is the bracketed text at the end; a name may hold a "[" itself.
    const auto k = entry.lastIndexOfChar ('[');

    // Without a bracket the whole text is the display name and the identity is empty.
    if (k < 0)
        return { entry, {} };

    // The blank before the bracket is dropped.
    const auto end = k > 0 && entry[k - 1] == ' ' ? k - 1 : k;
    // Example: "Loop A [x7]" has k 7 and end 6, giving display "Loop A" and identity "x7". The
    // last character is dropped whatever it is; a text ending in "[" gets an empty identity
    // because the end is held at k + 1.
    return { entry.substring (0, end), entry.substring (k + 1, juce::jmax (k + 1, entry.length() - 1)) };
}

juce::String ZYLibEditor::formatHostPosition (int numerator, int denominator, double ppqPosition)
{
    const int quartersPerBar = denominator != 0 ? 4 * numerator / denominator : 0;

    // Non-positive signature values show the start position, as does a signature under one quarter
    // after integer division, such as 1/8, where 4 * 1 / 8 is 0.
    if (numerator <= 0 || denominator <= 0 || quartersPerBar <= 0)
        return "1 : 1 : 000";

    // Before the song's start (a host's pre-roll) the position reads as its start.
    const auto p = juce::jmax (0.0, ppqPosition);
    // Example, 4/4 at ppq 9.5: bar 9 / 4 + 1 = 3, then 1.5 beats into it, or 1440 ticks, shown as
    // "3 : 2 : 480".
    const auto bar = (juce::int64) p / quartersPerBar + 1;

    // The ticks into the bar, in beats of the signature, as one whole number,
    // so that 7/8 at ppq 3.5 gives tick 160 and not 159.999...
    const auto beats = std::fmod (p, (double) quartersPerBar) / quartersPerBar * numerator;
    // The clamp keeps the tick inside the bar, so the beat field never exceeds the numerator, even
    // when the small rounding allowance pushes a position at the bar's very end upward.
    const auto ticks = juce::jlimit<juce::int64> (0, (juce::int64) numerator * ticksPerBeat - 1,
                                                  (juce::int64) std::floor (beats * ticksPerBeat + 1.0e-6));

    return juce::String (bar) + " : " + juce::String (ticks / ticksPerBeat + 1) + " : "
           + juce::String (ticks % ticksPerBeat).paddedLeft ('0', 3);
}

// ---- table models ----------------------------------------------------------

int ZYLibEditor::ZYTableModel::getNumRows()
{
    // entries() reaches through panel without a check, so every caller tests panel first; with no
    // panel the table has no rows.
    return panel != nullptr ? entries().size() : 0;
}

void ZYLibEditor::ZYTableModel::paintRowBackground (juce::Graphics& g, int, int, int, bool selected)
{
    if (selected)
        g.fillAll (selectedRow);
}

// The tooltip is the entry's display name without the bracketed identity, and paintCell draws the
// same text.
juce::String ZYLibEditor::ZYTableModel::getCellTooltip (int row, int)
{
    if (panel == nullptr)
        return {};

    const auto list = entries();
    return juce::isPositiveAndBelow (row, list.size()) ? parseEntry (list[row]).display : juce::String();
}

void ZYLibEditor::ZYTableModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected)
{
    if (panel == nullptr)
        return;

    const auto list = entries();

    if (! juce::isPositiveAndBelow (row, list.size()))
        return;

    // The marker is a triangle pointing left near the right edge: 3 pixels wide, inset 4 pixels
    // from the top and bottom.
    if (selected && marksSelectedRow())
    {
        juce::Path marker;
        marker.addTriangle ((float) (width - 13), (float) height / 2.0f, (float) (width - 10), (float) (height - 4),
                            (float) (width - 10), 4.0f);
        g.setColour (juce::Colours::white);
        g.fillPath (marker);
    }

    g.setFont (panel->smallFont);
    g.setColour (selected ? juce::Colours::white : unselectedText);
    // Two leading blanks indent the upper-cased name, and a name too long for the cell ends in an
    // ellipsis.
    g.drawText ("  " + getCellTooltip (row, column).toUpperCase(), 0, 0, width, height,
                juce::Justification::centredLeft, true);
}

juce::StringArray ZYLibEditor::ZYFoldersTableModel::entries() const
{
    return panel->port.getFolderList();
}

// Selecting a folder refreshes the items, which in turn chooses the first item, or none when the
// folder is empty.
void ZYLibEditor::ZYFoldersTableModel::selectedRowsChanged (int lastRowSelected)
{
    if (panel == nullptr)
        return;

    panel->port.selectFolder (lastRowSelected);
    panel->refreshItems();
}

juce::StringArray ZYLibEditor::ZYItemsTableModel::entries() const
{
    return panel->port.getItemList();
}

void ZYLibEditor::ZYItemsTableModel::selectedRowsChanged (int lastRowSelected)
{
    if (panel != nullptr)
        panel->itemChosen (lastRowSelected);
}

// ---- the panel -------------------------------------------------------------

ZYLibEditor::ZYLibEditor (ZYLibraryWindow& ownerWindow, ZYLibraryPort& libraryPort)
    : owner (ownerWindow),
      port (libraryPort)
{
    numLoopsLbl =
        makeLabel ("numLoopsLbl", "1", juce::Font (11.2f, juce::Font::plain), juce::Justification::centredRight);
    numLoopsLbl->setColour (juce::Label::backgroundColourId, transparent);

    // The tables get their models before the models get their panel pointer; until then the null
    // checks keep the models empty.
    foldersTable = makeTable ("FoldersTable", "Folders", foldersModel);
    foldersTable->setName ("foldersTable");
    itemsTable = makeTable ("ItemsTable", "Items", itemsModel);
    itemsTable->setName ("itemsTable");

    posLbl = makeLabel ("posLbl", "1 : 4 : 000", arial(), juce::Justification::centredRight);
    posLbl->setColour (juce::Label::textColourId, juce::Colours::white);

    playButton = makeImageButton ("playButton");
    playButton->setTooltip ("Play Button");

    loopPathLbl =
        makeLabel ("loopPathLbl", "", juce::Font (11.2f, juce::Font::plain), juce::Justification::centredLeft);
    loopPathLbl->setColour (juce::Label::backgroundColourId, transparent);

    bpmLbl = makeLabel ("bpmLbl", "120", arial(), juce::Justification::centredLeft);
    bpmLbl->setColour (juce::Label::textColourId, juce::Colours::white);

    // The tempo and the position take their fields' whole width (the
    // artwork's frames keep the margin): every bar up to 999 fits, and a long
    // tempo (133.333) or a bar from 1000 up is squeezed far less.
    for (auto* label : { posLbl.get(), bpmLbl.get() })
        label->setBorderSize ({ 1, 0, 1, 0 });

    seqPaneButton = makeImageButton ("seqPaneButton");
    halfButton = makeImageButton ("halfButton");
    doubleButton = makeImageButton ("doubleButton");
    seqPaneSetButton = makeImageButton ("seqPaneSetButton");
    plusLoopsButton = makeImageButton ("plusLoopsButton");
    minusLoopsButton = makeImageButton ("minusLoopsButton");

    // Must run after every image button above exists, because setPictures dereferences each one.
    setPictures();
    background = ZYArt::get ("librarianBackground.png");
    smallFont = lookAndFeel->getSmallFont (10.0f);

    foldersModel.panel = this;
    itemsModel.panel = this;

    // Pressing and dragging the item's name drags the MIDI file out.
    loopPathLbl->addMouseListener (this, true);
    loopPathLbl->setFont (smallFont);
    numLoopsLbl->setFont (smallFont);
    // Shows the port's loop count at once instead of the label's initial "1".
    showLoopCount();

    // The end callback resets dragStarted when the asynchronous drag finishes; the SafePointer
    // turns that reset into nothing if the panel was deleted in the meantime.
    externalFileDrag = [this] (const juce::StringArray& files, bool canMove) {
        return performExternalDragDropOfFiles (files, canMove, this, [safe = SafePointer<ZYLibEditor> (this)] {
            if (auto* panel = safe.getComponent())
                panel->dragStarted = false;
        });
    };

    setSize (panelWidth, panelHeight);
    // Polls the port every 50 ms through timerCallback.
    startTimer (50);
}

ZYLibEditor::~ZYLibEditor()
{
    // The timer stops first, so no callback touches children that are reset below; the mouse
    // listener is removed while the label still exists.
    stopTimer();
    loopPathLbl->removeMouseListener (this);

    numLoopsLbl.reset();
    foldersTable.reset();
    itemsTable.reset();
    posLbl.reset();
    playButton.reset();
    loopPathLbl.reset();
    bpmLbl.reset();
    seqPaneButton.reset();
    halfButton.reset();
    doubleButton.reset();
    seqPaneSetButton.reset();
    plusLoopsButton.reset();
    minusLoopsButton.reset();
}

std::unique_ptr<juce::Label> ZYLibEditor::makeLabel (const char* name, const char* text, juce::Font font,
                                                     juce::Justification justification)
{
    auto label = std::make_unique<juce::Label> (name, text);
    addAndMakeVisible (*label);
    label->setFont (font);
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    setEditorColours (*label);
    return label;
}

std::unique_ptr<juce::ImageButton> ZYLibEditor::makeImageButton (const char* name)
{
    auto button = std::make_unique<juce::ImageButton> ("new button");
    button->setName (name);
    addAndMakeVisible (*button);
    button->addListener (this);
    return button;
}

std::unique_ptr<juce::TableListBox> ZYLibEditor::makeTable (const char* name, const char* column,
                                                            juce::TableListBoxModel& model)
{
    auto table = std::make_unique<juce::TableListBox> (name, &model);
    addAndMakeVisible (*table);
    table->setColour (juce::ListBox::outlineColourId, transparent);
    table->setColour (juce::ListBox::backgroundColourId, transparent);
    table->setColour (juce::ListBox::textColourId, juce::Colours::black);
    table->setOutlineThickness (1);
    table->setHeaderHeight (0);
    table->setRowHeight (24);
    // One column, id 1, 200 pixels wide and resizable between 50 and 240; the header is hidden by
    // the zero height set above.
    table->getHeader().addColumn (column, 1, 200, 50, 240);
    table->setMultipleSelectionEnabled (false);
    return table;
}

void ZYLibEditor::setPictures()
{
    const auto set = [] (juce::ImageButton& button, const char* normal, const char* over, const char* down) {
        // The button keeps its own size, and each picture is scaled into it with its proportions
        // kept, at full opacity and with no overlay colour. Several buttons reuse the over picture
        // as their down picture.
        button.setImages (false, true, true, ZYArt::get (normal), 1.0f, transparent, ZYArt::get (over), 1.0f,
                          transparent, ZYArt::get (down), 1.0f, transparent, 0.0f);
    };

    set (*playButton, "playNormal.png", "playOver.png", "playDown.png");
    set (*halfButton, "halfNormal.png", "halfOver.png", "halfDown.png");
    set (*doubleButton, "doubleNormal.png", "doubleOver.png", "doubleDown.png");
    set (*seqPaneButton, "seqPaneNormal.png", "seqPaneOver.png", "seqPaneOver.png");
    set (*seqPaneSetButton, "seqPaneSetNormal.png", "seqPaneSetOver.png", "seqPaneSetOver.png");
    set (*plusLoopsButton, "plusNormal.png", "plusOver.png", "plusOver.png");
    set (*minusLoopsButton, "minusNormal.png", "minusOver.png", "minusOver.png");
}

void ZYLibEditor::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    // The background is scaled from its full size into the panel's fixed area.
    g.drawImage (background, 0, 0, panelWidth, panelHeight, 0, 0, background.getWidth(), background.getHeight());
}

void ZYLibEditor::resized()
{
    numLoopsLbl->setBounds (440, 300, 25, 16);
    foldersTable->setBounds (23, 88, 227, 328);
    itemsTable->setBounds (282, 88, 228, 184);
    posLbl->setBounds (434, 358, 80, 16);
    playButton->setBounds (275, 384, 85, 28);
    loopPathLbl->setBounds (280, 324, 232, 16);
    bpmLbl->setBounds (320, 357, 49, 19);
    seqPaneButton->setBounds (376, 421, 127, 24);
    halfButton->setBounds (354, 384, 83, 28);
    doubleButton->setBounds (432, 384, 83, 28);
    seqPaneSetButton->setBounds (372, 419, 135, 39);
    plusLoopsButton->setBounds (435, 303, 7, 8);
    minusLoopsButton->setBounds (463, 304, 6, 7);
}

// Selects exactly one row and scrolls it into view without notifying the model, so callers make
// the port calls themselves.
void ZYLibEditor::selectRow (juce::TableListBox& table, int row)
{
    juce::SparseSet<int> rows;
    rows.addRange ({ row, row + 1 });
    table.setSelectedRows (rows, juce::dontSendNotification);
    table.scrollToEnsureRowIsOnscreen (row);
}

void ZYLibEditor::showFolder (const juce::String& instrumentName)
{
    // Only a sounding preview's item is carried across the reload; otherwise the identity is empty
    // and the pane is cleared first.
    const auto previewed = port.getPlayState() == previewing ? port.getSelectedItemId() : juce::String();

    if (previewed.isEmpty())
        owner.showItemInPane ({});

    port.loadFolderList (instrumentName);

    // The tables tell their models of selection changes at once; the panel
    // selects without notification and makes the calls itself, once each.
    foldersTable->setSelectedRows ({}, juce::dontSendNotification);
    // The rows are read again after the selection is cleared, so no old row index carries over
    // into the new list.
    foldersTable->updateContent();
    foldersTable->repaint();

    // When the previewed item is found in some folder, that folder and item stay selected and the
    // first-folder default below is skipped.
    if (previewed.isNotEmpty() && showPreviewedItem (previewed))
        return;

    // An empty folder list selects nothing, and refreshItems still runs on whatever item list the
    // port then holds.
    if (foldersModel.getNumRows() > 0)
    {
        selectRow (*foldersTable, 0);
        port.selectFolder (0);
    }

    refreshItems();
}

// Walks the folders in order, selecting each one in the port to read its items, and stops at the
// first item whose identity matches. When nothing matches, the port is left on the last folder
// tried and false is returned.
bool ZYLibEditor::showPreviewedItem (const juce::String& identity)
{
    for (int folder = 0; folder < foldersModel.getNumRows(); ++folder)
    {
        port.selectFolder (folder);
        const auto items = port.getItemList();

        for (int row = 0; row < items.size(); ++row)
        {
            const auto entry = parseEntry (items[row]);

            if (entry.identity != identity)
                continue;

            selectRow (*foldersTable, folder);
            itemsTable->setSelectedRows ({}, juce::dontSendNotification);
            itemsTable->updateContent();
            itemsTable->repaint();
            selectRow (*itemsTable, row);

            // Unlike itemChosen, nothing here stops the preview, so it keeps playing and the
            // toggle shows it.
            playButton->setToggleState (port.getPlayState() == previewing, juce::dontSendNotification);
            loopPathLbl->setText (entry.display, juce::dontSendNotification);
            owner.showItemInPane (entry.identity);
            return true;
        }
    }

    return false;
}

void ZYLibEditor::refreshItems()
{
    itemsTable->setSelectedRows ({}, juce::dontSendNotification);
    itemsTable->updateContent();
    itemsTable->repaint();

    if (itemsModel.getNumRows() > 0)
    {
        selectRow (*itemsTable, 0);
        itemChosen (0);
    }
    else
    {
        // Row -1 makes itemChosen use an empty Entry, which clears the name label and the pane.
        itemChosen (-1);
    }
}

void ZYLibEditor::itemChosen (int row)
{
    const auto list = port.getItemList();
    // A row outside the list, such as -1, gives an empty Entry, with an empty display and an empty
    // identity.
    const auto entry = juce::isPositiveAndBelow (row, list.size()) ? parseEntry (list[row]) : Entry();

    // A preview stops, also when its own item is chosen again; a silent
    // instrument (state 1) stays silent.
    if (port.getPlayState() == previewing)
        port.setPlayState (0);

    // Read again after the possible stop, so the toggle shows the state the port now reports.
    playButton->setToggleState (port.getPlayState() == previewing, juce::dontSendNotification);

    loopPathLbl->setText (entry.display, juce::dontSendNotification);
    owner.showItemInPane (entry.identity);
}

// The result of renderSelectedItem is ignored; the toggle is set from the state the port reports
// afterwards.
void ZYLibEditor::togglePlay()
{
    if (port.getPlayState() == previewing)
        port.setPlayState (0);
    else
        port.renderSelectedItem();

    // Nothing starts without a selected item: the toggle shows what plays.
    playButton->setToggleState (port.getPlayState() == previewing, juce::dontSendNotification);
}

void ZYLibEditor::showLoopCount()
{
    numLoopsLbl->setText (juce::String (port.getLoopCount()), juce::dontSendNotification);
}

void ZYLibEditor::buttonClicked (juce::Button* button)
{
    if (button == playButton.get())
    {
        togglePlay();
    }
    else if (button == halfButton.get())
    {
        port.halveSpeed();
    }
    else if (button == doubleButton.get())
    {
        port.doubleSpeed();
    }
    else if (button == seqPaneButton.get() || button == seqPaneSetButton.get())
    {
        // Flips between 2, pane shown, and 1; any value other than 2 also becomes 2.
        port.setShowPanes (port.getShowPanes() == 2 ? 1 : 2);
        owner.updatePanes();
    }
    else if (button == plusLoopsButton.get())
    {
        port.setLoopCount (port.getLoopCount() + 1);
        showLoopCount();
    }
    else if (button == minusLoopsButton.get())
    {
        // The count never goes below 1; the plus button has no upper bound here.
        port.setLoopCount (juce::jmax (1, port.getLoopCount() - 1));
        showLoopCount();
    }
}

bool ZYLibEditor::keyPressed (const juce::KeyPress& key)
{
    // Only the space key is handled; returning false passes every other key on.
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;

    togglePlay();
    return true;
}

void ZYLibEditor::mouseDown (const juce::MouseEvent&)
{
    // Each press re-arms the drag, so a single press exports at most once.
    dragStarted = false;
}

void ZYLibEditor::mouseDrag (const juce::MouseEvent& e)
{
    // Events also arrive from the label, through the listener added in the constructor; events
    // from other children are ignored.
    if (e.eventComponent != this && e.eventComponent != loopPathLbl.get())
        return;

    // Nothing is dragged when no item is chosen, because the label is then empty.
    if (dragStarted || loopPathLbl->getText().isEmpty())
        return;

    dragStarted = true;

    // A playing preview is stopped before the export.
    if (port.getPlayState() == previewing)
        togglePlay();

    // The drag runs asynchronously: further drag events of this press export nothing.
    const auto path = port.exportMidiFile();

    // An empty path from the export starts no drag; passing true lets the drop target move the
    // file.
    if (path.isNotEmpty() && externalFileDrag)
        externalFileDrag (juce::StringArray (path), true);
}

void ZYLibEditor::timerCallback()
{
    // Exactly one of the two overlapping pane buttons is visible: the set picture while the pane
    // is shown.
    const bool paneShown = port.getShowPanes() == 2;
    seqPaneButton->setVisible (! paneShown);
    seqPaneSetButton->setVisible (paneShown);

    const auto position = port.getHostPosition();

    // A bpm of 0 is taken as no host transport, so the preview tempo and a zero position are shown
    // instead.
    if (position.bpm == 0.0)
    {
        bpmLbl->setText (juce::String (port.getPreviewTempo()), juce::dontSendNotification);
        posLbl->setText ("0 : 0 : 000", juce::dontSendNotification);
    }
    else
    {
        bpmLbl->setText (juce::String (position.bpm), juce::dontSendNotification);
        posLbl->setText (
            formatHostPosition (position.timeSigNumerator, position.timeSigDenominator, position.ppqPosition),
            juce::dontSendNotification);
    }
}
