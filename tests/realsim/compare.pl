#!/usr/bin/perl
# Holds the simulator's records (the probe's JSON Lines) against the native
# runner's, field by field. Compared: the "vessel" records (by time and
# name; numbers to 1e-9 of their size, points to a parent first, each kind
# in its order) and the events both can see (key, key-unused, focus, create,
# delete, attach, detach; those of one time in any order, one the probe saw
# within a step at that step's start or end). A difference
# passes only when a row of the table of known differences (the table under
# "Known differences" in TABLE) names it; each row that named one is told.
#   compare.pl --case NAME --table TABLE NATIVE PROBE
# With --reload SAVE RECORDS: the probe showed every vessel of the saved
# scenario SAVE right after loading it, on the parent its ATTACHED line
# names.
use strict;
use warnings;
use JSON::PP;

my (%opt, @files);
while (@ARGV) {
    my $a = shift @ARGV;
    if ($a =~ /^--(case|table|reload)$/) { $opt{$1} = shift @ARGV } else { push @files, $a }
}
my $json = JSON::PP->new->canonical;

sub records {
    my ($file) = @_;
    open my $fh, '<', $file or die "compare: $file: $!\n";
    my @r;
    while (<$fh>) { push @r, decode_json($_) if /\S/ }
    return @r;
}
sub key_of { my ($r) = @_; (grep { $_ ne 't' } keys %$r)[0] }
sub when { sprintf '%.6f', $_[0] }

my $problems = 0;
sub problem { print "compare: $opt{case}: $_[0]\n"; $problems++ }

if ($opt{reload}) {
    $opt{case} = $opt{reload};
    my %shown = map { $_->{vessel}{name} => $_->{vessel} } grep { $_->{vessel} } records($files[0]);
    open my $fh, '<', $opt{reload} or die "compare: $opt{reload}: $!\n";
    my ($in, $name);
    while (<$fh>) {
        $in = 1 if /^BEGIN_SHIPS/;
        $in = 0 if /^END_SHIPS/;
        next unless $in;
        if (/^([^\s:]+)/ && !/^(BEGIN_SHIPS|END)\s*$/) {
            $name = $1;
            problem("$name is not there after loading") unless $shown{$name};
        } elsif ($name && /^\s+ATTACHED\s+\d+:\d+,(\S+)/ && $shown{$name}) {
            my $parent = $shown{$name}{parent} // 'none';
            problem("$name hangs on $parent, its save says $1") unless $parent eq $1;
        }
    }
    exit($problems ? 1 : 0);
}

# The table: | Record | Field | Which | Why |, under the heading.
my @rows;
{
    open my $fh, '<', $opt{table} or die "compare: $opt{table}: $!\n";
    my $in = 0;
    while (<$fh>) {
        if (/^#+\s*Known differences/) { $in = 1; next }
        last if $in && /^#/;
        next unless $in && /^\|/ && !/^\|\s*(Record|-)/;
        my @c = map { s/^\s+|\s+$//gr =~ s/`//gr } (split /\|/)[1 .. 4];
        push @rows, { record => $c[0], field => $c[1], which => $c[2], used => 0 };
    }
    die "compare: $opt{table}: no table of known differences\n" unless @rows;
}
sub row {
    my ($record, $field, $which) = @_;
    for my $r (@rows) {
        return $r if $r->{record} eq $record && $r->{field} eq $field &&
          ($r->{which} eq '*' || $r->{which} eq $which);
    }
    return undef;
}
sub known { my $r = row(@_); $r->{used}++ if $r; return $r ? 1 : 0 }

my %seen = map { $_ => 1 } qw(key key-unused focus create delete attach detach);
my (%native, %probe, @nevents, @pevents);
for my $r (records($files[0])) {
    my $k = key_of($r);
    if ($k eq 'vessel') { push @{ $native{ when($r->{t}) } }, $r->{vessel} }
    elsif ($k eq 'event' && $seen{ $r->{event}{kind} }) { push @nevents, $r }
}
for my $r (records($files[1])) {
    my $k = key_of($r);
    problem("probe at $r->{t}: line $r->{probe}{line}: $r->{probe}{error}")
      if $k eq 'probe' && $r->{probe}{error};
    if ($k eq 'vessel') { push @{ $probe{ when($r->{t}) } }, $r->{vessel} }
    elsif ($k eq 'event') { push @pevents, $r }
}

sub same {
    my ($a, $b) = @_;
    return 0 if ref $a ne ref $b;
    if (ref $a eq 'ARRAY') {
        return 0 unless @$a == @$b;
        same($a->[$_], $b->[$_]) || return 0 for 0 .. $#$a;
        return 1;
    }
    if (ref $a eq 'HASH') {
        return 0 unless join(',', sort keys %$a) eq join(',', sort keys %$b);
        same($a->{$_}, $b->{$_}) || return 0 for keys %$a;
        return 1;
    }
    return !defined $b unless defined $a;
    return 0 unless defined $b;
    if (JSON::PP::is_bool($a) || JSON::PP::is_bool($b)) { return ($a ? 1 : 0) == ($b ? 1 : 0) }
    if ($a =~ /^-?[\d.]+(e[-+]?\d+)?$/i && $b =~ /^-?[\d.]+(e[-+]?\d+)?$/i) {
        my $scale = abs($a) > abs($b) ? abs($a) : abs($b);
        return abs($a - $b) <= 1e-9 * ($scale > 1 ? $scale : 1);
    }
    return $a eq $b;
}
sub points { [sort { ($b->{toparent} ? 1 : 0) <=> ($a->{toparent} ? 1 : 0) } @{ $_[0] }] }

# Vessels by time and name.
for my $t (sort { $a <=> $b } keys %{ { %native, %probe } }) {
    my %pv = map { $_->{name} => $_ } @{ $probe{$t} // [] };
    for my $v (@{ $native{$t} // [] }) {
        my $s = delete $pv{ $v->{name} };
        unless ($s) { problem("t=$t: vessel $v->{name} not shown by the simulator"); next }
        for my $f (grep { $_ ne 'gone' } sort keys %$v) {
            my ($x, $y) = ($v->{$f}, $s->{$f});
            ($x, $y) = (points($x), points($y)) if $f eq 'attachments';
            next if same($x, $y) || known('vessel', $f, $v->{class});
            problem("t=$t: vessel $v->{name} $f: stand-in " . $json->encode([$x]) .
                    ", simulator " . $json->encode([$y]));
        }
    }
    problem("t=$t: vessel $_ shown by the simulator alone") for sort keys %pv;
}

# Events: each of the stand-in's matched with one of the simulator's at its
# time, or of the step it happened in (a probe event's "step", told at the
# step's end, is the stand-in's at the start or at the end of that step).
# Rows name fields the simulator's event cannot agree on, for any event (`*`)
# or for one a deletion made (`deleted`: the probe's "gone" names the vessel).
for my $r (@nevents) {
    my $e = $r->{event};
    my $t = when($r->{t});
    my ($i, @passed);
    for my $k (0 .. $#pevents) {
        my $p = $pevents[$k];
        my %o = %{ $p->{event} };
        my $step = delete $o{step};
        my $which = defined(delete $o{gone}) ? 'deleted' : '*';
        next unless when($p->{t}) eq $t || (defined $step && when($step) eq $t);
        my %cmp = %$e;
        my @rows = grep { defined } map { row("event $e->{kind}", $_, $which) } sort keys %cmp;
        delete $cmp{ $_->{field} } for @rows;
        delete $o{$_} for grep { !exists $cmp{$_} } keys %o;
        next unless same(\%cmp, \%o);
        ($i, @passed) = ($k, @rows);
        last;
    }
    if (defined $i) { splice @pevents, $i, 1; $_->{used}++ for @passed; next }
    next if known("event $e->{kind}", 'only in the stand-in', '*');
    problem("t=$t: event only in the stand-in: " . $json->encode($e));
}
for my $r (@pevents) {
    my $e = $r->{event};
    next if known("event $e->{kind}", 'only in the simulator', '*');
    problem('t=' . when($r->{t}) . ": event only in the simulator: " . $json->encode($e));
}
for my $r (grep { $_->{used} } @rows) {
    print "compare: $opt{case}: known: $r->{record} $r->{field} ($r->{which}): $r->{used}\n";
}
exit($problems ? 1 : 0);
