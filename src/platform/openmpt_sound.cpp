/*
 * Answers the Sound calls with no device behind them: init reports false, load_song returns null,
 * setters discard their argument and getters give fixed values. After set_driver(3), for example,
 * driver() is still 0 and driver_count() is 0.
 */
#include "platform/openmpt_sound.hpp"

namespace tavir {

OpenmptSound::OpenmptSound() = default;
OpenmptSound::~OpenmptSound() = default;
void OpenmptSound::set_update_rate(int) {}
void OpenmptSound::set_mix_ahead(int) {}
bool OpenmptSound::init(int, int) { return false; }
std::unique_ptr<Song> OpenmptSound::load_song(const std::string&) { return nullptr; }
int OpenmptSound::output() { return output_sound_server; }
void OpenmptSound::set_output(int) {}
int OpenmptSound::driver() { return 0; }
void OpenmptSound::set_driver(int) {}
int OpenmptSound::mixer() { return 0; }
void OpenmptSound::set_mixer(int) {}
bool OpenmptSound::using_mulaw() { return false; }
void OpenmptSound::use_mulaw(bool) {}
int OpenmptSound::driver_count() { return 0; }
std::string OpenmptSound::driver_name(int) { return {}; }

}  // namespace tavir
