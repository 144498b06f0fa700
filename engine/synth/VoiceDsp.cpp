#include "engine/synth/VoiceDsp.h"

#include "engine/synth/VoiceBank.h"

float renderOscillator (int wave, float phase, float dt, float shape)
{
    return Lanes::oscillator (wave, phase, dt, shape);
}

// The same path as the block renderer's, for one voice.
float renderVoiceSample (SynthVoice& v, const VoiceContext& c)
{
    VoiceBank bank;
    SynthVoice* const one[] = { &v };
    loadVoiceBank (bank, one, 1);
    renderVoiceBankSample (bank, c);
    storeVoiceBank (bank);
    return bank.out.at[0];
}
