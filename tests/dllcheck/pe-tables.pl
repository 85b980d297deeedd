#!/usr/bin/perl
# Reads the tables of a 32-bit PE image that check-dll.sh looks at.
#   pe-tables.pl delayed FILE     one "DLL COUNT" line per delay-loaded DLL
#                                 (COUNT: functions bound through it)
#   pe-tables.pl imports FILE     one "load|delay DLL FUNCTION" line per import
#                                 (FUNCTION "#N" for an ordinal)
#   pe-tables.pl loadconfig FILE  "size N cookie X sehtable X sehcount N", or
#                                 nothing without a load configuration
# The MinGW linker leaves the delay-import entry of the data directory empty,
# so when it is, the descriptors are found by their shape: attributes 1 (RVA
# based), then the RVAs of the DLL name, the module handle, the address and
# the name tables, all inside the image, the name an ASCII DLL or EXE name.
use strict;
use warnings;

my ($what, $file) = @ARGV;
die "usage: pe-tables.pl delayed|imports|loadconfig FILE\n"
  unless $file && $what =~ /^(delayed|imports|loadconfig)$/;
open my $fh, '<:raw', $file or die "$file: $!\n";
my $img = do { local $/; <$fh> };

my $pe = unpack 'V', substr($img, 0x3c, 4);
die "$file: no PE image\n" unless substr($img, $pe, 4) eq "PE\0\0";
my ($nsec, $optsize) = unpack 'x2 v x12 v', substr($img, $pe + 4, 20);
my $opt = $pe + 24;
die "$file: not a 32-bit image\n" unless unpack('v', substr($img, $opt, 2)) == 0x10b;
my $imagesize = unpack 'V', substr($img, $opt + 56, 4);
sub directory { unpack 'V V', substr($img, $opt + 96 + 8 * shift, 8) }

my @sections;
for my $i (0 .. $nsec - 1) {
    my ($name, $vsize, $va, $rawsize, $raw) =
      unpack 'Z8 V V V V', substr($img, $opt + $optsize + 40 * $i, 40);
    push @sections, [$va, $vsize > $rawsize ? $rawsize : $vsize, $raw, $name];
}
sub offset {
    my $rva = shift;
    for (@sections) {
        return $_->[2] + $rva - $_->[0] if $rva >= $_->[0] && $rva < $_->[0] + $_->[1];
    }
    undef;
}
sub dword { my $o = offset(shift); defined $o ? unpack('V', substr($img, $o, 4)) : undef }
sub name_at { my $o = offset(shift); defined $o ? unpack('Z*', substr($img, $o, 512)) : '' }
sub inside { my $r = shift; $r && $r < $imagesize }

# The functions of a name table: by name (after the hint) or "#ordinal".
sub functions {
    my $table = shift;
    my @names;
    for (my $i = 0; my $entry = dword($table + 4 * $i); $i++) {
        if ($entry & 0x80000000) { push @names, '#' . ($entry & 0xffff) }
        elsif (inside($entry)) { push @names, name_at($entry + 2) }
        else { last }
    }
    return @names;
}

# A delay-import descriptor at an RVA: [DLL name, functions], or nothing.
sub delay_descriptor {
    my $rva = shift;
    my @d = map { dword($rva + 4 * $_) } 0 .. 4;
    return unless defined $d[4] && $d[0] == 1 && !grep { !inside($_) } @d[1 .. 4];
    my $name = name_at($d[1]);
    return unless $name =~ /^[\w.-]+\.(dll|exe)$/i;
    return [$name, [functions($d[4])]];
}

sub delayed {
    my ($rva, $size) = directory(13);
    my %found;
    if ($rva) {
        for (my $r = $rva; $r < $rva + $size; $r += 32) {
            my $d = delay_descriptor($r) or last;
            $found{$d->[0]} = $d;
        }
    } else {
        for my $s (grep { $_->[3] !~ /^\.debug/ } @sections) {
            for (my $r = $s->[0]; $r + 32 <= $s->[0] + $s->[1]; $r += 4) {
                my $d = delay_descriptor($r);
                $found{$d->[0]} = $d if $d;
            }
        }
    }
    return map { $found{$_} } sort keys %found;
}

if ($what eq 'delayed') {
    print "$_->[0] " . scalar(@{$_->[1]}) . "\n" for delayed();
} elsif ($what eq 'imports') {
    my ($rva) = directory(1);
    for (my $r = $rva; $rva; $r += 20) {
        my ($names, $dll, $addresses) = map { dword($r + $_) } 0, 12, 16;
        last unless $dll;
        print "load " . name_at($dll) . " $_\n" for functions($names || $addresses);
    }
    for my $d (delayed()) { print "delay $d->[0] $_\n" for @{$d->[1]} }
} else {
    my ($rva) = directory(10);
    exit 0 unless $rva && defined dword($rva);
    my ($size, $cookie, $table, $count) = map { dword($rva + $_) } 0, 0x3c, 0x40, 0x44;
    printf "size %d cookie 0x%x sehtable 0x%x sehcount %d\n", $size, $cookie // 0, $table // 0,
      $size >= 0x48 ? $count // 0 : 0;
}
