// MIDI patches: the stored form, flags, copying and assignment.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "persist/QBClassRegistration.h"
#include "support/StreamText.h"
#include "playback/QBMIDIPatch.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"

using streamtext::crlf;

namespace
{

// The exact stored text of a default-constructed patch, with plain LF line ends. The stored-form
// test compares write's output against crlf of it, and the flag test edits copies of it and reads
// them back.
const std::string defaultPatchText = ":200\n"
                                     "\\[108\n"
                                     "0\n"
                                     "0\n"
                                     ":32779\n"
                                     "\\[0\n"
                                     "\"\"\\]1\n"
                                     "0\n"
                                     "\"\"0\n"
                                     ":32779\n"
                                     "\\[0\n"
                                     "\"\"\\]0\n"
                                     "0\n"
                                     "0\n"
                                     "-1\n"
                                     ":32779\n"
                                     "\\[0\n"
                                     "\"\"\\]:32779\n"
                                     "\\[0\n"
                                     "\"\"\\]:32779\n"
                                     "\\[0\n"
                                     "\"\"\\]\\]";

// Reads one object from the text and hands it out only if it is a QBMIDIPatch. Any other object is
// deleted by obj on return and nullptr comes back, as it also does when nothing is read, so the
// callers' ASSERT_NE catches both a wrong class and a failed read.
std::unique_ptr<QBMIDIPatch> readPatch (const std::string& text)
{
    std::istringstream in (text, std::ios::binary);
    RWpistream stream (in);
    std::unique_ptr<RWCollectable> obj (rwReadObject (stream));
    auto* patch = dynamic_cast<QBMIDIPatch*> (obj.get());
    // Released only after a successful cast, so the patch then has exactly one owner: the returned
    // pointer.
    if (patch != nullptr)
        obj.release();
    return std::unique_ptr<QBMIDIPatch> (patch);
}

// Values away from the defaults in the fields the tests compare: a name with braces, a plainName
// with quotes, negative bank, transposition and mainOctave, and program at 32767. keyFromSwar and
// noPitchBendCopy are set while noPitchBend is false. A round trip or copy that mixes up, drops or
// misquotes a field therefore shows.
QBMIDIPatch unusualPatch()
{
    QBMIDIPatch p ("Tabla {x}", -2, 3, 32767, 12, "My Tabla.dls", "one", "two", "three", -4, false);
    p.transposition = -7;
    p.keyFromSwar = true;
    p.noPitchBendCopy = true;
    p.plainName = "plain \"name\"";
    return p;
}

// Compares the fifteen fields one by one, texts through str(), so a failure names the field that
// differs; both the read-back and the copy tests rely on it.
void expectSameFields (const QBMIDIPatch& a, const QBMIDIPatch& b)
{
    EXPECT_EQ (a.name.str(), b.name.str());
    EXPECT_EQ (a.noPitchBend, b.noPitchBend);
    EXPECT_EQ (a.bank, b.bank);
    EXPECT_EQ (a.subBank, b.subBank);
    EXPECT_EQ (a.program, b.program);
    EXPECT_EQ (a.transposition, b.transposition);
    EXPECT_EQ (a.dlsFile.str(), b.dlsFile.str());
    EXPECT_EQ (a.mainOctave, b.mainOctave);
    EXPECT_EQ (a.keyFromSwar, b.keyFromSwar);
    EXPECT_EQ (a.noPitchBendCopy, b.noPitchBendCopy);
    EXPECT_EQ (a.listIndex, b.listIndex);
    EXPECT_EQ (a.text1.str(), b.text1.str());
    EXPECT_EQ (a.text2.str(), b.text2.str());
    EXPECT_EQ (a.text3.str(), b.text3.str());
    EXPECT_EQ (a.plainName.str(), b.plainName.str());
}

class MIDIPatch : public ::testing::Test
{
protected:
    // Runs before each test, so the class registration is in place before any object is written or
    // read.
    void SetUp() override { QBRegisterEngineClasses(); }
};

TEST_F (MIDIPatch, DefaultPatchStoredForm)
{
    QBMIDIPatch fresh;
    EXPECT_EQ (fresh.isA(), 200);
    EXPECT_EQ (streamtext::write (&fresh), crlf (defaultPatchText));
}

TEST_F (MIDIPatch, RowConstructorFillsTheCopies)
{
    // Built like a row of the built-in table (the registry tests hold the same Sitar row). The
    // constructor alone sets plainName to the name and noPitchBendCopy to noPitchBend, and leaves
    // transposition at 0 and keyFromSwar false.
    QBMIDIPatch row ("Sitar", 108, 0, 50, 54, "Sitar.dls", "", "", "", 1, false);
    EXPECT_EQ (row.plainName.str(), "Sitar");
    EXPECT_EQ (row.getName().str(), "Sitar");
    EXPECT_EQ (row.getDlsFile().str(), "Sitar.dls");
    EXPECT_FALSE (row.noPitchBend);
    EXPECT_FALSE (row.noPitchBendCopy);
    EXPECT_EQ (row.transposition, 0);
    EXPECT_FALSE (row.keyFromSwar);
    EXPECT_EQ (row.mainOctave, 1);
    EXPECT_EQ (row.listIndex, 54);
}

TEST_F (MIDIPatch, FlagsStoredAsAnyNonZeroReadTrue)
{
    // Starting from the default form, the edits put 0, 2 and -3 into the three flag lines. Reading
    // then shows that zero reads false and any non-zero value, negative included, reads true.
    std::string text = defaultPatchText;
    // noPitchBend 1 -> 0; keyFromSwar and noPitchBendCopy (after mainOctave) 0 0 -> 2 -3.
    const std::string nameEnd = "\"\"\\]1\n";
    text.replace (text.find (nameEnd), nameEnd.size(), "\"\"\\]0\n");
    const std::string dlsEnd = "\"\"\\]0\n0\n0\n-1\n";
    // Checked first because replace with npos as its position would throw std::out_of_range
    // instead of failing the test. The pattern runs on past the dls field's end so that it hits
    // that field and not the name's end, which after the first edit begins the same way.
    ASSERT_NE (text.find (dlsEnd), std::string::npos);
    text.replace (text.find (dlsEnd), dlsEnd.size(), "\"\"\\]0\n2\n-3\n-1\n");
    std::unique_ptr<QBMIDIPatch> patch = readPatch (text);
    ASSERT_NE (patch, nullptr);
    EXPECT_FALSE (patch->noPitchBend);
    EXPECT_TRUE (patch->keyFromSwar);
    EXPECT_TRUE (patch->noPitchBendCopy);

    // After the first edit, the name's end is the first "\"\"\\]0\n" in the text, so this puts 2
    // into noPitchBend. nameEnd.size() still fits because both patterns have the same length.
    text.replace (text.find ("\"\"\\]0\n"), nameEnd.size(), "\"\"\\]2\n");
    patch = readPatch (text);
    ASSERT_NE (patch, nullptr);
    EXPECT_TRUE (patch->noPitchBend);
}

TEST_F (MIDIPatch, EveryFieldRoundTrips)
{
    const QBMIDIPatch original = unusualPatch();
    const std::string text = streamtext::write (&original);
    std::unique_ptr<QBMIDIPatch> back = readPatch (text);
    ASSERT_NE (back, nullptr);
    expectSameFields (*back, original);
    // Writing the read-back patch again must give the same bytes, so nothing is lost or changed in
    // either direction.
    EXPECT_EQ (streamtext::write (back.get()), text);
    // Reading accepts LF line ends as well.
    std::string lf;
    for (char c : text)
        if (c != '\r')
            lf += c;
    back = readPatch (lf);
    ASSERT_NE (back, nullptr);
    expectSameFields (*back, original);
}

TEST_F (MIDIPatch, CopyAndAssignmentCopyEveryField)
{
    const QBMIDIPatch user = unusualPatch();
    // copy() hands back a base pointer to a new object that the caller owns; the static_cast
    // relies on it being a QBMIDIPatch.
    std::unique_ptr<QBMIDIPatch> copy (static_cast<QBMIDIPatch*> (user.copy()));
    expectSameFields (*copy, user);

    QBMIDIPatch builtIn ("Tabla", 108, 0, 0, 58, "Tabla.dls", "", "", "", 0, true);
    // Kept to show that assignment changes the object in place and leaves its address alone.
    QBMIDIPatch* identity = &builtIn;
    builtIn = user;
    EXPECT_EQ (identity, &builtIn);
    expectSameFields (builtIn, user);

    // Self-assignment through the pointer: every compared field must survive it.
    builtIn = *identity; // to itself: nothing changes
    expectSameFields (builtIn, user);
}

} // namespace
