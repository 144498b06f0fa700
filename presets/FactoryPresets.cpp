/*
 * Holds the synth's built-in sounds as a read-only table, along with the number of sounds and the
 * ordered list of category names they are filed under. Each sound is a display name, a category
 * and a sparse list of parameter ids with values; nothing is applied to the synth here, the code
 * only hands out data. The count is taken from the table itself, so the two cannot disagree, while
 * the category list is written by hand and is tied to the table only by matching text. Both tables
 * are built on first use, then shared by every caller through const references.
 */
#include "presets/FactoryPresets.h"

// The factory sounds. Each entry lists only what it changes: loading resets every other
// parameter to its default first. Values are plain, in each parameter's own units.
const std::vector<FactoryPreset>& getFactoryPresets()
{
    // Built once, on the first call, and C++ guards that step so two threads cannot both run it.
    // It allocates memory, so make the first call away from the audio thread. Position in the
    // table is a preset's index: "Topaz Init" is 0, "Crimson Pad" 1, "Garnet Bass" 2. A new entry
    // in the middle shifts every later index, while one at the end leaves them alone. What an
    // entry omits also shapes its sound: "Crimson Pad" sets delay_mix to 0.18 but no delay_time,
    // so changing that default alters the pad. Ids are plain strings, so the compiler won't catch
    // a misspelt one.
    static const std::vector<FactoryPreset> table {
        { "Topaz Init", "Init", {} },
        { "Crimson Pad", "Pads", {
            { "vco1_wave", 0.0f }, { "vco2_wave", 0.0f }, { "vco2_pitch", 9.0f }, { "vco1_shape", 0.35f },
            { "cutoff", 1400.0f }, { "resonance", 0.15f }, { "filter_eg", 0.25f }, { "amp_a", 0.9f },
            { "amp_d", 2.0f }, { "amp_s", 0.9f }, { "amp_r", 2.2f }, { "eg_a", 1.2f }, { "eg_d", 2.5f },
            { "eg_s", 0.4f }, { "lfo_target", 1.0f }, { "lfo_int", 0.35f }, { "lfo_rate", 0.6f },
            { "reverb_mix", 0.45f }, { "delay_mix", 0.18f }, { "drift", 0.45f }, { "filter_poles", 0.0f },
        } },
        { "Garnet Bass", "Bass", {
            { "vco1_oct", 0.0f }, { "vco2_oct", 0.0f }, { "vco1_wave", 0.0f }, { "vco2_wave", 2.0f },
            { "vco2_pitch", -5.0f }, { "cutoff", 260.0f }, { "resonance", 0.45f }, { "filter_eg", 0.55f },
            { "eg_a", 0.001f }, { "eg_d", 0.28f }, { "eg_s", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 0.8f },
            { "amp_s", 0.85f }, { "amp_r", 0.08f }, { "voice_mode", 3.0f }, { "voice_depth", 0.55f },
            { "portamento", 0.12f }, { "drift", 0.1f },
        } },
        { "Facet Lead", "Leads", {
            { "vco1_wave", 2.0f }, { "vco2_wave", 0.0f }, { "vco1_shape", 0.4f }, { "vco2_pitch", 12.0f },
            { "cutoff", 1800.0f }, { "resonance", 0.5f }, { "filter_eg", 0.4f }, { "voice_mode", 2.0f },
            { "voice_depth", 0.35f }, { "portamento", 0.25f }, { "delay_mix", 0.3f }, { "delay_time", 0.375f },
            { "delay_fb", 0.45f }, { "amp_r", 0.25f }, { "lfo_target", 2.0f }, { "lfo_int", 0.12f },
            { "lfo_rate", 5.5f },
        } },
        { "Rose Keys", "Keys", {
            { "vco1_wave", 1.0f }, { "vco2_wave", 1.0f }, { "vco2_oct", 2.0f }, { "vco2_pitch", 3.0f },
            { "mix_vco2", 0.35f }, { "vco1_shape", 0.2f }, { "cutoff", 2200.0f }, { "resonance", 0.1f },
            { "filter_eg", 0.3f }, { "amp_a", 0.002f }, { "amp_d", 1.6f }, { "amp_s", 0.3f }, { "amp_r", 0.6f },
            { "eg_d", 0.9f }, { "eg_s", 0.1f }, { "filter_vel", 0.6f }, { "vel_amp", 0.7f },
            { "reverb_mix", 0.3f },
        } },
        { "Ember Pluck", "Plucks", {
            { "vco1_wave", 0.0f }, { "vco2_wave", 2.0f }, { "vco2_shape", 0.5f }, { "vco2_pitch", 1200.0f },
            { "mix_vco2", 0.4f }, { "cutoff", 300.0f }, { "resonance", 0.55f }, { "filter_eg", 0.7f },
            { "eg_a", 0.001f }, { "eg_d", 0.22f }, { "eg_s", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 0.5f },
            { "amp_s", 0.0f }, { "amp_r", 0.4f }, { "delay_mix", 0.35f }, { "delay_time", 0.24f },
            { "delay_fb", 0.5f },
        } },
        { "Geode Sync", "Leads", {
            { "sync", 1.0f }, { "vco2_pitch", 700.0f }, { "pitch_eg", 9.0f }, { "eg_d", 0.8f },
            { "eg_s", 0.3f }, { "mix_vco1", 0.3f }, { "mix_vco2", 0.85f }, { "cutoff", 3000.0f },
            { "resonance", 0.3f }, { "filter_eg", 0.2f }, { "amp_r", 0.3f }, { "voice_mode", 3.0f },
            { "voice_depth", 0.2f }, { "portamento", 0.18f }, { "delay_mix", 0.25f }, { "delay_time", 0.3f },
        } },
        { "Spinel Brass", "Keys", {
            { "vco2_pitch", 8.0f }, { "vco1_shape", 0.15f }, { "cutoff", 700.0f }, { "resonance", 0.2f },
            { "filter_eg", 0.55f }, { "eg_a", 0.06f }, { "eg_d", 0.7f }, { "eg_s", 0.35f }, { "amp_a", 0.02f },
            { "amp_d", 1.5f }, { "amp_s", 0.55f }, { "amp_r", 0.3f }, { "filter_vel", 0.5f },
            { "vel_amp", 0.6f }, { "reverb_mix", 0.2f }, { "drift", 0.3f },
        } },
        { "Pigeon Blood", "Bells", {
            { "vco1_wave", 2.0f }, { "vco2_wave", 2.0f }, { "xmod", 0.45f }, { "ring", 1.0f },
            { "vco2_pitch", 700.0f }, { "mix_vco2", 0.7f }, { "cutoff", 2600.0f }, { "resonance", 0.35f },
            { "filter_poles", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 1.2f }, { "amp_s", 0.0f },
            { "amp_r", 1.0f }, { "reverb_mix", 0.4f }, { "delay_mix", 0.25f },
        } },
        { "Star Topaz Arp", "Plucks", {
            { "vco1_wave", 2.0f }, { "vco2_pitch", 1200.0f }, { "mix_vco2", 0.4f }, { "cutoff", 700.0f },
            { "resonance", 0.4f }, { "filter_eg", 0.6f }, { "eg_d", 0.18f }, { "eg_s", 0.0f },
            { "amp_a", 0.001f }, { "amp_d", 0.35f }, { "amp_s", 0.0f }, { "amp_r", 0.25f },
            { "delay_mix", 0.3f }, { "delay_time", 0.3f }, { "delay_fb", 0.45f }, { "reverb_mix", 0.2f },
        } },
        { "Velvet Curtain", "Pads", {
            { "vco2_wave", 1.0f }, { "vco2_pitch", -9.0f }, { "vco1_shape", 0.25f }, { "mix_vco2", 0.7f },
            { "cutoff", 950.0f }, { "resonance", 0.12f }, { "filter_eg", 0.2f }, { "amp_a", 1.4f },
            { "amp_d", 2.5f }, { "amp_s", 0.95f }, { "amp_r", 2.8f }, { "eg_a", 1.8f }, { "eg_s", 0.5f },
            { "voice_mode", 1.0f }, { "voice_depth", 0.4f }, { "reverb_mix", 0.55f },
        } },
        { "Warm Ember Strings", "Pads", {
            { "vco2_pitch", -12.0f }, { "vco1_shape", 0.2f }, { "vco2_shape", 0.3f }, { "cutoff", 2400.0f },
            { "resonance", 0.08f }, { "filter_poles", 0.0f }, { "filter_eg", 0.15f }, { "amp_a", 0.6f },
            { "amp_d", 1.5f }, { "amp_s", 0.9f }, { "amp_r", 1.6f }, { "lfo_target", 1.0f },
            { "lfo_int", 0.25f }, { "lfo_rate", 0.35f }, { "reverb_mix", 0.4f }, { "drift", 0.35f },
        } },
        { "Dusk Choir", "Pads", {
            { "vco1_wave", 1.0f }, { "vco2_wave", 1.0f }, { "vco1_shape", 0.45f }, { "vco2_shape", 0.3f },
            { "mix_noise", 0.06f }, { "cutoff", 1100.0f }, { "resonance", 0.55f }, { "filter_poles", 0.0f },
            { "key_track", 2.0f }, { "filter_eg", 0.1f }, { "amp_a", 1.1f }, { "amp_s", 1.0f },
            { "amp_r", 2.0f }, { "lfo_int", 0.12f }, { "lfo_rate", 0.25f }, { "voice_mode", 1.0f },
            { "reverb_mix", 0.6f },
        } },
        { "Molten Glass", "Pads", {
            { "vco1_wave", 1.0f }, { "vco2_wave", 1.0f }, { "vco2_oct", 2.0f }, { "vco2_pitch", 3.0f },
            { "mix_vco2", 0.35f }, { "xmod", 0.12f }, { "cutoff", 3200.0f }, { "resonance", 0.3f },
            { "filter_eg", 0.15f }, { "amp_a", 0.7f }, { "amp_s", 0.85f }, { "amp_r", 2.5f },
            { "lfo_target", 1.0f }, { "lfo_int", 0.3f }, { "lfo_rate", 0.2f }, { "delay_mix", 0.22f },
            { "reverb_mix", 0.5f },
        } },
        { "Red Horizon", "Pads", {
            { "vco2_pitch", -7.0f }, { "cutoff", 600.0f }, { "resonance", 0.3f }, { "filter_eg", 0.5f },
            { "eg_a", 2.5f }, { "eg_d", 3.0f }, { "eg_s", 0.6f }, { "amp_a", 0.8f }, { "amp_d", 2.0f },
            { "amp_s", 0.9f }, { "amp_r", 2.5f }, { "voice_mode", 1.0f }, { "voice_depth", 0.5f },
            { "delay_mix", 0.15f }, { "delay_time", 0.5f }, { "reverb_mix", 0.5f },
        } },
        { "Slow Burn", "Pads", {
            { "vco2_wave", 1.0f }, { "vco2_oct", 0.0f }, { "mix_vco2", 0.5f }, { "cutoff", 700.0f },
            { "resonance", 0.35f }, { "filter_eg", 0.45f }, { "eg_a", 4.0f }, { "eg_d", 4.0f },
            { "eg_s", 0.7f }, { "amp_a", 3.0f }, { "amp_s", 1.0f }, { "amp_r", 3.5f }, { "lfo_int", 0.15f },
            { "lfo_rate", 0.15f }, { "reverb_mix", 0.5f }, { "drift", 0.5f },
        } },
        { "Vintage Poly Keys", "Keys", {
            { "vco2_wave", 2.0f }, { "vco2_pitch", -6.0f }, { "cutoff", 1600.0f }, { "resonance", 0.2f },
            { "filter_eg", 0.45f }, { "eg_d", 0.6f }, { "eg_s", 0.15f }, { "amp_a", 0.002f }, { "amp_d", 1.8f },
            { "amp_s", 0.35f }, { "amp_r", 0.5f }, { "filter_vel", 0.5f }, { "vel_amp", 0.65f },
            { "delay_mix", 0.12f }, { "reverb_mix", 0.25f }, { "drift", 0.35f },
        } },
        { "Garnet Organ", "Keys", {
            { "vco1_wave", 2.0f }, { "vco2_wave", 1.0f }, { "vco2_oct", 2.0f }, { "vco2_pitch", 0.0f },
            { "mix_vco1", 0.7f }, { "mix_vco2", 0.5f }, { "cutoff", 4200.0f }, { "resonance", 0.05f },
            { "filter_eg", 0.1f }, { "amp_a", 0.003f }, { "amp_d", 1.4f }, { "amp_s", 0.6f },
            { "amp_r", 0.12f }, { "lfo_target", 2.0f }, { "lfo_int", 0.06f }, { "lfo_rate", 6.2f },
            { "reverb_mix", 0.25f },
        } },
        { "Cherry Clav", "Keys", {
            { "vco1_shape", 0.7f }, { "vco2_oct", 2.0f }, { "vco2_pitch", 4.0f }, { "mix_vco2", 0.3f },
            { "cutoff", 900.0f }, { "resonance", 0.45f }, { "filter_poles", 0.0f }, { "filter_eg", 0.6f },
            { "eg_d", 0.18f }, { "eg_s", 0.05f }, { "amp_a", 0.001f }, { "amp_d", 0.9f }, { "amp_s", 0.15f },
            { "amp_r", 0.1f }, { "filter_vel", 0.7f }, { "vel_amp", 0.7f },
        } },
        { "Topaz Rhodes", "Keys", {
            { "vco1_wave", 1.0f }, { "vco2_wave", 1.0f }, { "vco2_oct", 3.0f }, { "vco2_pitch", 2.0f },
            { "mix_vco2", 0.18f }, { "cutoff", 2600.0f }, { "resonance", 0.05f }, { "filter_eg", 0.2f },
            { "eg_d", 0.5f }, { "eg_s", 0.0f }, { "amp_a", 0.002f }, { "amp_d", 2.6f }, { "amp_s", 0.2f },
            { "amp_r", 0.45f }, { "vel_amp", 0.75f }, { "reverb_mix", 0.25f },
        } },
        { "Soft Harpsichord", "Keys", {
            { "vco1_wave", 2.0f }, { "vco2_oct", 2.0f }, { "vco2_pitch", -4.0f }, { "mix_vco2", 0.45f },
            { "cutoff", 1500.0f }, { "resonance", 0.15f }, { "filter_eg", 0.5f }, { "eg_d", 0.35f },
            { "eg_s", 0.05f }, { "amp_a", 0.001f }, { "amp_d", 1.3f }, { "amp_s", 0.1f }, { "amp_r", 0.2f },
            { "filter_vel", 0.2f }, { "vel_amp", 0.35f }, { "reverb_mix", 0.3f },
        } },
        { "Brass Stab Keys", "Keys", {
            { "vco2_pitch", -10.0f }, { "vco1_shape", 0.1f }, { "cutoff", 500.0f }, { "resonance", 0.35f },
            { "filter_eg", 0.7f }, { "eg_a", 0.015f }, { "eg_d", 0.35f }, { "eg_s", 0.2f }, { "amp_a", 0.005f },
            { "amp_d", 0.7f }, { "amp_s", 0.3f }, { "amp_r", 0.2f }, { "voice_mode", 1.0f },
            { "voice_depth", 0.35f }, { "filter_vel", 0.6f }, { "reverb_mix", 0.2f },
        } },
        { "Moog-ish Low", "Bass", {
            { "vco1_oct", 0.0f }, { "vco2_oct", 0.0f }, { "vco2_pitch", -7.0f }, { "cutoff", 320.0f },
            { "resonance", 0.35f }, { "filter_eg", 0.5f }, { "eg_d", 0.35f }, { "eg_s", 0.1f },
            { "amp_a", 0.001f }, { "amp_d", 0.35f }, { "amp_s", 0.65f }, { "amp_r", 0.1f },
            { "voice_mode", 3.0f }, { "voice_depth", 0.4f }, { "portamento", 0.08f }, { "drift", 0.15f },
        } },
        { "Topaz Sub", "Bass", {
            { "vco1_wave", 1.0f }, { "vco1_oct", 0.0f }, { "mix_vco2", 0.0f }, { "cutoff", 180.0f },
            { "resonance", 0.05f }, { "filter_eg", 0.15f }, { "key_track", 2.0f }, { "eg_d", 0.3f },
            { "eg_s", 0.3f }, { "amp_a", 0.002f }, { "amp_d", 0.5f }, { "amp_s", 0.9f }, { "amp_r", 0.08f },
            { "voice_mode", 3.0f }, { "voice_depth", 0.7f }, { "mix_vco1", 1.0f },
        } },
        { "Acid Garnet", "Bass", {
            { "vco1_oct", 0.0f }, { "mix_vco2", 0.0f }, { "cutoff", 280.0f }, { "resonance", 0.78f },
            { "filter_eg", 0.65f }, { "eg_d", 0.22f }, { "eg_s", 0.0f }, { "filter_vel", 0.6f },
            { "amp_a", 0.001f }, { "amp_d", 0.4f }, { "amp_s", 0.7f }, { "amp_r", 0.06f },
            { "voice_mode", 3.0f }, { "voice_depth", 0.0f }, { "portamento", 0.15f }, { "mix_vco1", 1.0f },
        } },
        { "Square Thump", "Bass", {
            { "vco1_wave", 2.0f }, { "vco2_wave", 2.0f }, { "vco1_oct", 0.0f }, { "vco2_oct", 0.0f },
            { "vco2_pitch", 5.0f }, { "pitch_eg", 7.0f }, { "eg_d", 0.12f }, { "eg_s", 0.0f },
            { "cutoff", 400.0f }, { "resonance", 0.2f }, { "filter_eg", 0.45f }, { "amp_a", 0.001f },
            { "amp_d", 0.35f }, { "amp_s", 0.55f }, { "amp_r", 0.07f }, { "voice_mode", 3.0f },
            { "voice_depth", 0.45f },
        } },
        { "Reese Rouge", "Bass", {
            { "vco1_oct", 0.0f }, { "vco2_oct", 0.0f }, { "vco2_pitch", 18.0f }, { "mix_vco2", 0.8f },
            { "cutoff", 600.0f }, { "resonance", 0.3f }, { "filter_eg", 0.2f }, { "amp_a", 0.005f },
            { "amp_s", 1.0f }, { "amp_r", 0.12f }, { "lfo_int", 0.2f }, { "lfo_rate", 0.3f },
            { "voice_mode", 2.0f }, { "voice_depth", 0.2f }, { "drift", 0.3f }, { "portamento", 0.06f },
        } },
        { "Rubber Funk", "Bass", {
            { "vco1_wave", 2.0f }, { "vco1_oct", 0.0f }, { "vco2_pitch", -3.0f }, { "mix_vco2", 0.35f },
            { "cutoff", 240.0f }, { "resonance", 0.6f }, { "filter_poles", 0.0f }, { "filter_eg", 0.6f },
            { "eg_d", 0.16f }, { "eg_s", 0.05f }, { "filter_vel", 0.7f }, { "amp_a", 0.001f },
            { "amp_d", 0.3f }, { "amp_s", 0.6f }, { "amp_r", 0.05f }, { "voice_mode", 3.0f },
        } },
        { "Sync Growler", "Bass", {
            { "vco1_oct", 0.0f }, { "sync", 1.0f }, { "vco2_pitch", 500.0f }, { "pitch_eg", 14.0f },
            { "eg_d", 0.5f }, { "eg_s", 0.2f }, { "mix_vco1", 0.4f }, { "mix_vco2", 0.8f },
            { "cutoff", 300.0f }, { "resonance", 0.3f }, { "amp_a", 0.001f }, { "amp_s", 0.85f },
            { "amp_r", 0.08f }, { "voice_mode", 3.0f }, { "voice_depth", 0.5f },
        } },
        { "Deep Duo Bass", "Bass", {
            { "vco1_oct", 0.0f }, { "vco2_oct", 0.0f }, { "vco2_wave", 2.0f }, { "vco2_pitch", -4.0f },
            { "cutoff", 350.0f }, { "filter_eg", 0.45f }, { "eg_d", 0.3f }, { "eg_s", 0.15f },
            { "amp_a", 0.002f }, { "amp_d", 0.7f }, { "amp_s", 0.75f }, { "amp_r", 0.09f },
            { "voice_mode", 1.0f }, { "voice_depth", 0.25f }, { "drift", 0.25f }, { "reverb_mix", 0.05f },
        } },
        { "Crimson Solo", "Leads", {
            { "vco2_pitch", 5.0f }, { "vco1_shape", 0.2f }, { "cutoff", 2200.0f }, { "resonance", 0.35f },
            { "filter_eg", 0.3f }, { "eg_s", 0.4f }, { "amp_a", 0.008f }, { "amp_s", 0.9f }, { "amp_r", 0.25f },
            { "voice_mode", 3.0f }, { "voice_depth", 0.25f }, { "portamento", 0.22f }, { "lfo_target", 2.0f },
            { "lfo_int", 0.12f }, { "lfo_rate", 5.2f }, { "delay_mix", 0.22f },
        } },
        { "Hot Wire", "Leads", {
            { "vco1_wave", 2.0f }, { "xmod", 0.25f }, { "vco2_pitch", 1200.0f }, { "cutoff", 2800.0f },
            { "resonance", 0.55f }, { "eg_d", 0.4f }, { "amp_a", 0.003f }, { "amp_s", 0.95f },
            { "amp_r", 0.2f }, { "voice_mode", 3.0f }, { "voice_depth", 0.35f }, { "portamento", 0.1f },
            { "drift", 0.3f }, { "delay_mix", 0.18f }, { "delay_time", 0.22f }, { "delay_fb", 0.35f },
        } },
        { "Whistle Topaz", "Leads", {
            { "vco1_wave", 1.0f }, { "vco1_oct", 2.0f }, { "mix_vco2", 0.0f }, { "mix_noise", 0.05f },
            { "cutoff", 3000.0f }, { "amp_a", 0.05f }, { "amp_s", 1.0f }, { "amp_r", 0.3f },
            { "voice_mode", 3.0f }, { "voice_depth", 0.0f }, { "portamento", 0.3f }, { "lfo_target", 2.0f },
            { "lfo_int", 0.13f }, { "lfo_rate", 5.5f }, { "delay_mix", 0.25f }, { "reverb_mix", 0.3f },
        } },
        { "PWM Lead", "Leads", {
            { "vco1_shape", 0.35f }, { "vco2_shape", 0.35f }, { "vco2_pitch", -8.0f }, { "lfo_target", 1.0f },
            { "lfo_int", 0.45f }, { "lfo_rate", 1.8f }, { "cutoff", 2600.0f }, { "filter_eg", 0.25f },
            { "amp_a", 0.01f }, { "amp_s", 0.9f }, { "amp_r", 0.3f }, { "voice_mode", 3.0f },
            { "voice_depth", 0.2f }, { "portamento", 0.14f }, { "delay_mix", 0.2f }, { "delay_time", 0.42f },
        } },
        { "Super Saw Topaz", "Leads", {
            { "vco2_pitch", -14.0f }, { "vco1_shape", 0.3f }, { "vco2_shape", 0.25f }, { "cutoff", 5500.0f },
            { "resonance", 0.15f }, { "filter_eg", 0.15f }, { "amp_a", 0.01f }, { "amp_s", 0.95f },
            { "amp_r", 0.45f }, { "voice_mode", 2.0f }, { "voice_depth", 0.7f }, { "drift", 0.5f },
            { "portamento", 0.05f }, { "delay_mix", 0.2f }, { "delay_time", 0.36f }, { "reverb_mix", 0.35f },
        } },
        { "Screamer", "Leads", {
            { "vco1_wave", 2.0f }, { "vco2_pitch", 1195.0f }, { "xmod", 0.35f }, { "cutoff", 1900.0f },
            { "resonance", 0.72f }, { "filter_eg", 0.45f }, { "eg_d", 0.9f }, { "eg_s", 0.5f },
            { "amp_s", 1.0f }, { "voice_mode", 3.0f }, { "voice_depth", 0.4f }, { "portamento", 0.2f },
            { "lfo_target", 2.0f }, { "lfo_int", 0.14f }, { "lfo_rate", 6.5f }, { "delay_mix", 0.2f },
        } },
        { "Soft Square Lead", "Leads", {
            { "vco1_wave", 2.0f }, { "vco2_wave", 2.0f }, { "vco2_pitch", -1200.0f }, { "mix_vco2", 0.35f },
            { "cutoff", 1500.0f }, { "filter_poles", 0.0f }, { "amp_a", 0.02f }, { "amp_s", 0.95f },
            { "amp_r", 0.6f }, { "voice_mode", 3.0f }, { "voice_depth", 0.0f }, { "portamento", 0.2f },
            { "lfo_target", 2.0f }, { "lfo_int", 0.1f }, { "lfo_rate", 5.0f }, { "delay_mix", 0.22f },
        } },
        { "Ring Laser", "Leads", {
            { "ring", 1.0f }, { "vco1_wave", 2.0f }, { "vco2_wave", 2.0f }, { "vco2_pitch", 900.0f },
            { "pitch_eg", 24.0f }, { "eg_d", 0.6f }, { "eg_s", 0.15f }, { "mix_vco1", 0.35f },
            { "mix_vco2", 0.8f }, { "cutoff", 5000.0f }, { "resonance", 0.3f }, { "voice_mode", 3.0f },
            { "portamento", 0.12f }, { "delay_mix", 0.3f }, { "delay_time", 0.28f }, { "delay_fb", 0.5f },
        } },
        { "Topaz Pluck", "Plucks", {
            { "vco2_pitch", -5.0f }, { "mix_vco2", 0.45f }, { "cutoff", 450.0f }, { "resonance", 0.3f },
            { "filter_eg", 0.65f }, { "eg_d", 0.25f }, { "eg_s", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 0.45f },
            { "amp_s", 0.0f }, { "amp_r", 0.5f }, { "filter_vel", 0.5f }, { "vel_amp", 0.6f },
            { "reverb_mix", 0.25f }, { "delay_mix", 0.15f }, { "delay_time", 0.36f },
        } },
        { "Kalimba Red", "Plucks", {
            { "vco1_wave", 1.0f }, { "vco2_wave", 1.0f }, { "vco2_oct", 3.0f }, { "vco2_pitch", 0.0f },
            { "mix_vco2", 0.2f }, { "cutoff", 2500.0f }, { "resonance", 0.1f }, { "filter_poles", 0.0f },
            { "filter_eg", 0.3f }, { "eg_d", 0.1f }, { "eg_s", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 0.45f },
            { "amp_s", 0.0f }, { "amp_r", 0.4f }, { "reverb_mix", 0.3f },
        } },
        { "Plucked Wire", "Plucks", {
            { "sync", 1.0f }, { "vco2_pitch", 1200.0f }, { "pitch_eg", 5.0f }, { "eg_d", 0.2f },
            { "eg_s", 0.0f }, { "mix_vco1", 0.5f }, { "mix_vco2", 0.7f }, { "cutoff", 1100.0f },
            { "resonance", 0.5f }, { "filter_eg", 0.5f }, { "amp_a", 0.001f }, { "amp_d", 0.8f },
            { "amp_s", 0.0f }, { "amp_r", 0.5f }, { "delay_mix", 0.15f }, { "drift", 0.3f },
        } },
        { "Garnet Stab", "Plucks", {
            { "vco2_pitch", -9.0f }, { "cutoff", 600.0f }, { "resonance", 0.3f }, { "filter_eg", 0.6f },
            { "eg_d", 0.2f }, { "eg_s", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 0.3f }, { "amp_s", 0.0f },
            { "amp_r", 0.2f }, { "voice_mode", 1.0f }, { "voice_depth", 0.4f }, { "reverb_mix", 0.3f },
            { "delay_mix", 0.2f }, { "delay_time", 0.25f }, { "delay_fb", 0.3f },
        } },
        { "Bubble Drop", "Plucks", {
            { "vco1_wave", 1.0f }, { "mix_vco2", 0.0f }, { "cutoff", 350.0f }, { "resonance", 0.85f },
            { "filter_poles", 0.0f }, { "key_track", 2.0f }, { "filter_eg", 0.55f }, { "eg_d", 0.12f },
            { "eg_s", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 0.4f }, { "amp_s", 0.0f }, { "amp_r", 0.3f },
            { "delay_mix", 0.3f }, { "delay_time", 0.18f }, { "reverb_mix", 0.2f },
        } },
        { "Dub Chord", "Plucks", {
            { "vco2_wave", 2.0f }, { "vco2_pitch", 4.0f }, { "cutoff", 1200.0f }, { "resonance", 0.2f },
            { "filter_poles", 0.0f }, { "eg_d", 0.3f }, { "eg_s", 0.0f }, { "amp_a", 0.002f },
            { "amp_d", 0.45f }, { "amp_s", 0.0f }, { "amp_r", 0.25f }, { "delay_mix", 0.4f },
            { "delay_time", 0.48f }, { "delay_fb", 0.62f }, { "delay_hpf", 500.0f }, { "reverb_mix", 0.3f },
        } },
        { "Harp Glint", "Plucks", {
            { "vco1_wave", 1.0f }, { "vco2_oct", 2.0f }, { "mix_vco2", 0.25f }, { "vco2_pitch", 3.0f },
            { "cutoff", 1800.0f }, { "resonance", 0.1f }, { "eg_d", 0.4f }, { "eg_s", 0.0f },
            { "amp_a", 0.001f }, { "amp_d", 1.0f }, { "amp_s", 0.0f }, { "amp_r", 0.9f },
            { "reverb_mix", 0.4f }, { "delay_mix", 0.12f }, { "vel_amp", 0.6f }, { "filter_vel", 0.4f },
        } },
        { "Topaz Bell", "Bells", {
            { "vco1_wave", 1.0f }, { "vco2_wave", 1.0f }, { "ring", 1.0f }, { "vco2_oct", 2.0f },
            { "vco2_pitch", 1000.0f }, { "mix_vco1", 0.6f }, { "mix_vco2", 0.7f }, { "cutoff", 6000.0f },
            { "resonance", 0.1f }, { "filter_eg", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 3.5f },
            { "amp_s", 0.0f }, { "amp_r", 3.5f }, { "reverb_mix", 0.45f }, { "vel_amp", 0.6f },
        } },
        { "Temple Gong", "Bells", {
            { "vco1_wave", 1.0f }, { "vco1_oct", 0.0f }, { "vco2_wave", 2.0f }, { "vco2_pitch", 317.0f },
            { "ring", 1.0f }, { "xmod", 0.3f }, { "mix_vco2", 0.65f }, { "cutoff", 2200.0f },
            { "resonance", 0.2f }, { "filter_poles", 0.0f }, { "eg_d", 3.0f }, { "eg_s", 0.0f },
            { "amp_a", 0.01f }, { "amp_d", 6.0f }, { "amp_s", 0.0f }, { "amp_r", 6.0f }, { "reverb_mix", 0.6f },
        } },
        { "Glass Chime", "Bells", {
            { "vco1_wave", 1.0f }, { "vco1_oct", 2.0f }, { "vco2_wave", 1.0f }, { "vco2_oct", 3.0f },
            { "vco2_pitch", 700.0f }, { "xmod", 0.4f }, { "mix_vco2", 0.5f }, { "cutoff", 7000.0f },
            { "resonance", 0.05f }, { "filter_eg", 0.0f }, { "amp_a", 0.001f }, { "amp_d", 2.2f },
            { "amp_s", 0.0f }, { "amp_r", 2.2f }, { "reverb_mix", 0.5f }, { "delay_mix", 0.15f },
        } },
        { "Music Box Red", "Bells", {
            { "vco1_wave", 1.0f }, { "vco1_oct", 2.0f }, { "vco2_wave", 2.0f }, { "vco2_oct", 3.0f },
            { "vco2_pitch", 386.0f }, { "ring", 1.0f }, { "mix_vco1", 0.7f }, { "mix_vco2", 0.4f },
            { "cutoff", 5000.0f }, { "resonance", 0.05f }, { "filter_eg", 0.0f }, { "amp_a", 0.001f },
            { "amp_d", 1.6f }, { "amp_s", 0.0f }, { "amp_r", 1.6f }, { "reverb_mix", 0.35f },
        } },
        { "Metal Mallet", "Bells", {
            { "vco1_wave", 2.0f }, { "vco2_wave", 1.0f }, { "sync", 1.0f }, { "vco2_oct", 2.0f },
            { "vco2_pitch", 550.0f }, { "xmod", 0.2f }, { "mix_vco1", 0.35f }, { "mix_vco2", 0.75f },
            { "cutoff", 3000.0f }, { "resonance", 0.3f }, { "filter_eg", 0.3f }, { "amp_a", 0.001f },
            { "amp_d", 1.8f }, { "amp_s", 0.0f }, { "amp_r", 1.8f }, { "reverb_mix", 0.3f },
        } },
        { "Wind Over Lake", "Textures", {
            { "mix_noise", 0.8f }, { "mix_vco1", 0.0f }, { "mix_vco2", 0.0f }, { "cutoff", 900.0f },
            { "resonance", 0.75f }, { "key_track", 2.0f }, { "filter_poles", 0.0f }, { "filter_eg", 0.0f },
            { "lfo_target", 0.0f }, { "lfo_wave", 1.0f }, { "lfo_rate", 0.1f }, { "lfo_int", 0.6f },
            { "amp_a", 2.0f }, { "amp_s", 1.0f }, { "amp_r", 3.0f }, { "reverb_mix", 0.5f },
        } },
        { "Static Red", "Textures", {
            { "mix_noise", 0.7f }, { "mix_vco1", 0.15f }, { "mix_vco2", 0.0f }, { "vco1_wave", 2.0f },
            { "cutoff", 4000.0f }, { "resonance", 0.4f }, { "filter_poles", 0.0f }, { "filter_eg", 0.0f },
            { "lfo_wave", 2.0f }, { "lfo_rate", 0.4f }, { "lfo_int", 0.35f }, { "amp_a", 1.2f },
            { "amp_s", 1.0f }, { "amp_r", 2.5f }, { "reverb_mix", 0.35f }, { "delay_mix", 0.2f },
        } },
        { "Siren Rise", "Textures", {
            { "lfo_target", 2.0f }, { "lfo_rate", 0.25f }, { "lfo_int", 0.6f }, { "vco1_wave", 2.0f },
            { "vco2_wave", 2.0f }, { "vco2_pitch", 12.0f }, { "mix_noise", 0.1f }, { "pitch_eg", 12.0f },
            { "eg_a", 3.0f }, { "eg_s", 1.0f }, { "cutoff", 2500.0f }, { "resonance", 0.35f },
            { "amp_a", 1.5f }, { "amp_s", 1.0f }, { "amp_r", 2.5f }, { "delay_mix", 0.3f },
            { "reverb_mix", 0.45f },
        } },
        { "Sonar Topaz", "Textures", {
            { "vco1_wave", 1.0f }, { "mix_vco2", 0.0f }, { "mix_noise", 0.08f }, { "cutoff", 1400.0f },
            { "resonance", 0.65f }, { "filter_poles", 0.0f }, { "key_track", 2.0f }, { "amp_a", 0.6f },
            { "amp_d", 3.0f }, { "amp_s", 0.5f }, { "amp_r", 4.0f }, { "delay_mix", 0.45f },
            { "delay_time", 0.9f }, { "delay_fb", 0.65f }, { "reverb_mix", 0.55f }, { "lfo_int", 0.2f },
            { "lfo_rate", 0.08f },
        } },
        { "Broken Radio", "Textures", {
            { "mix_noise", 0.4f }, { "ring", 1.0f }, { "vco2_pitch", 1130.0f }, { "xmod", 0.3f },
            { "vco1_wave", 2.0f }, { "mix_vco2", 0.5f }, { "cutoff", 1800.0f }, { "resonance", 0.6f },
            { "filter_poles", 0.0f }, { "lfo_rate", 0.7f }, { "lfo_int", 0.3f }, { "amp_a", 0.8f },
            { "amp_s", 1.0f }, { "amp_r", 2.0f }, { "delay_mix", 0.25f }, { "reverb_mix", 0.3f },
        } },
        { "Lava Drift", "Textures", {
            { "vco1_oct", 0.0f }, { "vco2_pitch", -20.0f }, { "vco1_shape", 0.4f }, { "lfo_target", 1.0f },
            { "lfo_int", 0.5f }, { "lfo_rate", 0.07f }, { "mix_noise", 0.2f }, { "cutoff", 500.0f },
            { "resonance", 0.45f }, { "filter_eg", 0.3f }, { "eg_a", 3.0f }, { "eg_s", 0.5f },
            { "amp_a", 3.0f }, { "amp_s", 1.0f }, { "amp_r", 4.0f }, { "drift", 0.9f }, { "reverb_mix", 0.55f },
        } },
    };

    // Returning a reference is sound because the static table outlives the call and is never
    // changed afterwards, so pointers and references to its entries stay valid until static
    // objects are destroyed at shutdown. Callers that bind the result to a const reference avoid
    // copying every name and value list.
    return table;
}

// Asks the table for its size instead of keeping a separate constant, so adding or removing an
// entry needs no edit here. The "Init" entry is counted like the rest although its value list is
// empty. Valid indexes run from 0 to the result minus one: with the present 56 entries, the last
// is 55, "Lava Drift". If nothing has used the table yet, this call builds it, so even asking for
// the count can allocate memory the first time.
int getNumFactoryPresets()
{
    // The vector reports its size as an unsigned size_t; the cast makes the narrowing to int
    // explicit, and a hand-written table is far too short to overflow it. A signed count also lets
    // callers compare it with an int index without mixing signed and unsigned values.
    return (int) getFactoryPresets().size();
}

// Gives the categories in a fixed order of their own, which is not the order in which they first
// turn up in the preset table: there "Bass" and "Leads" appear before "Keys", here "Keys" comes
// ahead of both. The table isn't grouped by category either, since "Geode Sync", a lead, sits
// between a pluck and a keys sound. To gather one category, go through the whole table and compare
// each entry's category text, instead of assuming its presets form one run.
const juce::StringArray& getPresetCategories()
{
    // These strings must match the second field of the table entries exactly, including capitals
    // and the plural. At present all eight are used and every entry's category is among them.
    // Nothing enforces this: an entry filed under "Pad" instead of "Pads" would still compile, but
    // code that walks this list and looks for equal text would never reach it. When adding or
    // renaming a category, change this list and the affected entries together. The order here is
    // what callers receive, so moving a name also changes its index.
    static const juce::StringArray categories { "Init", "Pads", "Keys", "Bass", "Leads", "Plucks", "Bells", "Textures" };
    // The same static array is returned each time, so the reference stays valid after the call and
    // the strings are not built again. It is const because all callers share it; one that needs an
    // extra item, or another order, should work on its own copy.
    return categories;
}
