#pragma once

// The attack-decay-sustain-release envelope of one voice, advanced once per
// output sample. Its steps are fixed when the note starts, from stage lengths
// in source frames and the source frames one output sample moves on; the
// sustain level is given at every sample, so that moving it reaches a
// sustaining note.
class HXEnvelope
{
public:
    enum State : int
    {
        attackState = 0,
        decayState = 1,
        sustainState = 2,
        releaseState = 3
    };

    // Attack from 0 to 1 (skipped when attackFrames is 0), decay from 1 down
    // to the sustain level (skipped when decayFrames is 0), release to 0.
    void start (int attackFrames, int decayFrames, int releaseFrames, double framesPerSample) noexcept
    {
        if (attackFrames > 0)
        {
            level = 0.0f;
            state = attackState;
            attackStep = (float) (framesPerSample / attackFrames);
        }
        else
        {
            level = 1.0f;
            state = decayFrames > 0 ? decayState : sustainState;
            attackStep = 0.0f;
        }

        decayStep = decayFrames != 0 ? (float) -(framesPerSample / decayFrames) : 0.0f;
        releaseStep = releaseFrames != 0 ? (float) -(framesPerSample / releaseFrames) : 0.0f;
    }

    // Goes into the release from the level the envelope has (the sustain
    // level while sustaining), so a note let go during its attack or decay
    // fades from where it is instead of jumping. Again during the release:
    // the fade goes on.
    void release (float sustainLevel) noexcept
    {
        if (state == sustainState)
            level = sustainLevel;

        state = releaseState;
    }

    // The gain of the current sample, then one sample on. False when the
    // release has ended at this sample: the sample is not heard.
    bool next (float sustainLevel, float& gain) noexcept
    {
        if (state == sustainState)
        {
            gain = sustainLevel;
            return true;
        }

        gain = level;

        if (state == attackState)
        {
            level += attackStep;

            if (level >= 1.0f)
            {
                level = 1.0f;
                state = decayStep < 0.0f ? decayState : sustainState;
            }
        }
        else if (state == decayState)
        {
            level += decayStep;

            if (level <= sustainLevel)
                state = sustainState;
        }
        else
        {
            level += releaseStep;

            if (level <= 0.0f)
                return false;
        }

        return true;
    }

    // How many calls of next() remain until the stage changes, counting the
    // call that changes it (in the release: the call that ends it), at most
    // limit; limit while sustaining. Exact: it steps a copy, as next() would.
    int samplesUntilNextStage (float sustainLevel, int limit) const noexcept
    {
        if (state == sustainState)
            return limit;

        HXEnvelope copy (*this);
        float gain = 0.0f;

        for (int n = 1; n < limit; ++n)
            if (! copy.next (sustainLevel, gain) || copy.state != state)
                return n;

        return limit;
    }

    State getState() const noexcept { return state; }
    float getLevel() const noexcept { return level; }

private:
    float level = 0.0f;
    float attackStep = 0.0f, decayStep = 0.0f, releaseStep = 0.0f;
    State state = attackState;
};
